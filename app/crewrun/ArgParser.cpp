/*
 * Builds a table of command-line options and turns arguments into stored values. The builder calls
 * append entries, each with a callback; Parse looks up an argument's name, finds its value and
 * hands it to that callback, which usually runs one of the static checkers and writes to a
 * variable of the caller. The callbacks of the shared options hold references to those variables,
 * so these must outlive the parser. Values are applied while the arguments are read, so a failed
 * Parse leaves the earlier ones in place.
 */
#include "app/crewrun/ArgParser.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/log/Console.h"
#include "platform/math/ToText.h"

namespace crewrun {

ArgParser& ArgParser::Option(std::string name, std::string valueName, std::string help,
                             Apply apply) {
    entries_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply)});
    return *this;
}

ArgParser& ArgParser::Flag(std::string name, std::string help, std::function<void()> set) {
    // The empty value name is what marks an entry as a flag: Parse then refuses a value and Usage
    // prints none. The caller's function cannot fail, so the wrapper reports success for it.
    entries_.push_back({std::move(name), "", std::move(help),
                        [set = std::move(set)](std::string_view, std::string&) {
                            set();
                            return true;
                        }});
    return *this;
}

ArgParser& ArgParser::Repeatable() {
    // Acts on the newest entry, so it must directly follow the call that added the option. On an
    // empty table it does nothing.
    if (!entries_.empty()) entries_.back().repeatable = true;
    return *this;
}

ArgParser& ArgParser::SizeOption(int& width, int& height, std::string_view what) {
    // The text is built now, from the values the targets hold at this moment, so defaults must be
    // set before this call. With 1080 and 1920 it ends in "(default 1080x1920)".
    std::string help(what);
    help.append(" size in pixels (default ")
        .append(std::to_string(width))
        .append("x")
        .append(std::to_string(height))
        .append(")");
    return Option("--size", "WxH", std::move(help),
                  [&width, &height](std::string_view v, std::string& e) {
                      return ToSize(v, kMaxScreenSide, width, height, e);
                  });
}

ArgParser& ArgParser::SafeAreaOption(std::array<int, 4>& insets) {
    return Option("--safe-area", "T,R,B,L",
                  "pixels covered along the top, right, bottom and left edges (a notch, status "
                  "bar; default 0,0,0,0)",
                  [&insets](std::string_view v, std::string& e) {
                      return ToInsets(v, kMaxScreenSide, insets, e);
                  });
}

ArgParser& ArgParser::TraceOption(std::string& file) {
    return Option("--trace", "FILE", "write trace records there, one JSON object per line",
                  [&file](std::string_view v, std::string& e) { return ToOutputFile(v, file, e); });
}

ArgParser& ArgParser::StoreOption(std::string& path, std::string_view whenMissing) {
    std::string help = "key-value store file (default: ";
    help.append(whenMissing).append(")");
    // A store that does not exist yet is accepted as long as its folder is there and writable.
    return Option("--store", "PATH", std::move(help),
                  [&path](std::string_view v, std::string& e) { return ToOutputFile(v, path, e); });
}

ArgParser& ArgParser::SeedOption(uint64_t& seed) {
    std::string help = "seed of the random generator (default ";
    help.append(std::to_string(seed)).append(")");
    return Option("--seed", "N", std::move(help),
                  [&seed](std::string_view v, std::string& e) { return ToUnsigned(v, seed, e); });
}

ArgParser& ArgParser::AssetsOption(std::string& dir) {
    return Option("--assets", "DIR", "asset root (default: the project's assets folder)",
                  [&dir](std::string_view v, std::string& e) { return ToPath(v, dir, e); });
}

ArgParser& ArgParser::LogLevelOption() {
    // Unlike the other shared options this one has no target variable: the level is set on the
    // console during Parse, and stays set even if a later argument is refused.
    return Option("--log-level", "LEVEL",
                  "lowest level of log lines shown: debug, info (default), warning or error",
                  [](std::string_view v, std::string& e) {
                      constexpr std::pair<std::string_view, platform::LogLevel> kLevels[] = {
                          {"debug", platform::LogLevel::Debug},
                          {"info", platform::LogLevel::Info},
                          {"warning", platform::LogLevel::Warning},
                          {"error", platform::LogLevel::Error}};
                      for (const auto& [name, level] : kLevels) {
                          if (v == name) {
                              platform::Console::SetTerminalLevel(level);
                              return true;
                          }
                      }
                      e = "expected debug, info, warning or error";
                      return false;
                  });
}

// A linear search in the order of adding, so the first of two entries with the same name wins. The
// pointer leads into the vector and is valid only until another option is added.
const ArgParser::Entry* ArgParser::Find(std::string_view name) const {
    for (const Entry& s : entries_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool ArgParser::Parse(std::span<const std::string_view> args, std::string& error) const {
    // Holds views of the table's own names rather than copies, which works because the table does
    // not change during the loop.
    std::set<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The length test refuses a bare "--", which has no name after the dashes. Single-dash and
        // positional arguments fail the prefix test.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            error = "unexpected argument '" + std::string(arg) + "'";
            return false;
        }
        // Only the first '=' splits, so a value may contain more of them: "--store=a=b" gives the
        // name "--store" and the value "a=b". Without one, eq is npos and substr takes the whole
        // argument as the name.
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const Entry* entry = Find(name);
        if (!entry) {
            error = "unknown option '" + std::string(name) + "'";
            return false;
        }
        // The insertion comes first in the condition, so it happens for repeatable options as
        // well; for these a second occurrence is simply not an error.
        if (!seen.insert(entry->name).second && !entry->repeatable) {
            error = entry->name + " is given more than once";
            return false;
        }
        std::string_view value;
        if (entry->valueName.empty()) {
            // Tests for the '=' and not for text after it, so "--help=" is refused too.
            if (eq != std::string_view::npos) {
                error = entry->name + " takes no value";
                return false;
            }
        } else if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, even if it starts with
            // dashes. Advancing i here keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            error = entry->name + " needs a value (" + entry->valueName + ")";
            return false;
        }
        std::string why;
        if (!entry->apply(value, why)) {
            error = entry->name;
            // Gives messages such as "--size 0x5: expected ..."; an empty value is left out, so
            // that no stray space stands before the colon.
            if (!value.empty()) error.append(" ").append(value);
            error.append(": ").append(why);
            return false;
        }
    }
    return true;
}

std::string ArgParser::Usage() const {
    std::string out = "usage: " + usageLine_ + "\n\noptions:\n";
    for (const Entry& s : entries_) {
        std::string left = "  " + s.name + (s.valueName.empty() ? "" : " " + s.valueName);
        // Pads the left column to 22 characters so the help texts line up: "  --seed N" has 10 and
        // gets 12 spaces. A longer left side is kept whole and followed by one space.
        if (left.size() < 22) left.resize(22, ' ');
        out += left + " " + s.help + "\n";
    }
    return out;
}

bool ArgParser::ToInt(std::string_view text, int64_t min, int64_t max, int64_t& out,
                      std::string& error) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "12px". Empty text, a leading space or plus sign, and numbers too large for 64 bits fail as
    // well. out is written only after all tests pass.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        error = "expected a whole number from ";
        error.append(std::to_string(min)).append(" to ").append(std::to_string(max));
        return false;
    }
    out = v;
    return true;
}

bool ArgParser::ToUnsigned(std::string_view text, uint64_t& out, std::string& error) {
    uint64_t v = 0;
    // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and does not wrap
    // round to a huge number.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        error = "expected a whole number from 0 to 18446744073709551615";
        return false;
    }
    out = v;
    return true;
}

bool ArgParser::ToNumber(std::string_view text, double minExclusive, double max, double& out,
                         std::string& error) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reads "inf" and "nan" as numbers, hence the finite test. The lower bound itself
    // is refused and the upper one accepted: with bounds 0 and 10, 0 fails and 10 passes.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
        !(v > minExclusive) || v > max) {
        error = "expected a number above ";
        error.append(platform::ToText(minExclusive))
            .append(" and at most ")
            .append(platform::ToText(max));
        return false;
    }
    out = v;
    return true;
}

bool ArgParser::ToPath(std::string_view text, std::string& out, std::string& error) {
    // Only emptiness is tested; the disk is not looked at.
    if (text.empty()) {
        error = "expected a path";
        return false;
    }
    out = std::string(text);
    return true;
}

bool ArgParser::ToInputFile(std::string_view text, std::string& out, std::string& error) {
    namespace fs = std::filesystem;
    // From here on out holds the path, also when a check below fails.
    if (!ToPath(text, out, error)) return false;
    std::error_code ec;
    // The overload with an error code returns a status where the other would throw. Symbolic links
    // are followed, so a link to a regular file passes.
    const fs::file_status st = fs::status(out, ec);
    if (!fs::exists(st)) {
        error = "no such file";
    } else if (fs::is_directory(st)) {
        error = "is a folder, expected a file";
    } else if (!fs::is_regular_file(st)) {
        error = "is not a regular file";
    } else {
        return true;
    }
    return false;
}

bool ArgParser::ToOutputFile(std::string_view text, std::string& out, std::string& error) {
    namespace fs = std::filesystem;
    if (!ToPath(text, out, error)) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(out, ec);
    if (fs::is_directory(st)) {
        error = "is a folder, expected a file";
        return false;
    }
    // Refuses devices, pipes and sockets, for example /dev/null.
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        error = "is not a regular file";
        return false;
    }
    // Asks about permission without opening the file, so its contents stay untouched until the
    // command writes it.
    if (fs::exists(st) && access(out.c_str(), W_OK) != 0) {
        error = "cannot be written (no permission)";
        return false;
    }
    // A bare name such as "out.json" has an empty parent path, which cannot be looked up, so "."
    // stands in for it; "logs/out.json" gives "logs".
    const fs::path parent =
        fs::path(out).parent_path().empty() ? fs::path(".") : fs::path(out).parent_path();
    const fs::file_status folder = fs::status(parent, ec);
    if (!fs::exists(folder)) {
        error = "its folder '" + parent.string() + "' does not exist";
    } else if (!fs::is_directory(folder)) {
        // Write permission on the folder matters only when the file must be created; overwriting
        // an existing file does not need it.
        error = "'" + parent.string() + "' is not a folder";
    } else if (!fs::exists(st) && access(parent.c_str(), W_OK) != 0) {
        error = "its folder '" + parent.string() + "' cannot be written (no permission)";
    } else {
        return true;
    }
    return false;
}

bool ArgParser::ToOutputFolder(std::string_view text, std::string& out, std::string& error) {
    namespace fs = std::filesystem;
    if (!ToPath(text, out, error)) return false;
    std::error_code ec;
    fs::path at = fs::path(out);
    // The folder itself, or the nearest one above it that it would be made in.
    for (bool first = true;; first = false) {
        // Climbs one level per pass until something exists. For "a/b/c" with only "a" present, the
        // third pass decides; the missing folders are not created here.
        const fs::file_status st = fs::status(at, ec);
        if (fs::exists(st)) {
            if (!fs::is_directory(st)) {
                // Appended, not chained with +: GCC 12 at -O3 warns falsely on the chain.
                error = first ? std::string("is a file, expected a folder")
                              : std::string("'")
                                    .append(at.string())
                                    .append("' is a file, so the folder cannot be made");
                return false;
            }
            if (access(at.c_str(), W_OK) != 0) {
                error = std::string("'")
                            .append(at.string())
                            .append("' cannot be written (no permission)");
                return false;
            }
            return true;
        }
        // The root is its own parent, so without the second test the climb would never end there.
        if (!at.has_parent_path() || at.parent_path() == at) return true;  // relative: the cwd
        at = at.parent_path();
    }
}

bool ArgParser::ToInsets(std::string_view text, int maxSide, std::array<int, 4>& insets,
                         std::string& error) {
    std::array<int, 4> read{};
    size_t from = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        // The first three fields end at a comma and the last runs to the end of the text. A fifth
        // value therefore leaves a comma in the last field, which ToInt refuses; with too few
        // values find returns npos.
        const size_t comma = i + 1 < read.size() ? text.find(',', from) : text.size();
        int64_t v = 0;
        std::string ignored;
        if (comma == std::string_view::npos ||
            !ToInt(text.substr(from, comma - from), 0, maxSide, v, ignored)) {
            error = "expected TOP,RIGHT,BOTTOM,LEFT in pixels, each from 0 to ";
            error.append(std::to_string(maxSide));
            return false;
        }
        read[i] = int(v);
        from = comma + 1;
    }
    // Copied only once all four fields are good, so a refused text leaves the caller's insets as
    // they were.
    insets = read;
    return true;
}

bool ArgParser::ToSize(std::string_view text, int maxSide, int& width, int& height,
                       std::string& error) {
    const size_t x = text.find('x');
    int64_t w = 0;
    int64_t h = 0;
    std::string ignored;
    // The npos test must come first, since the later parts cut the text at x. "1080x1920" splits
    // at index 4; in "10x20x30" the height text is "20x30", which ToInt refuses.
    if (x == std::string_view::npos || !ToInt(text.substr(0, x), 1, maxSide, w, ignored) ||
        !ToInt(text.substr(x + 1), 1, maxSide, h, ignored)) {
        error = "expected WIDTHxHEIGHT in pixels, each from 1 to ";
        error.append(std::to_string(maxSide));
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace crewrun
