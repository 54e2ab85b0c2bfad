/*
 * Reads a JSON list of timed pointer and app events into a PointerScript and refuses the whole
 * list at the first mistake. LoadFile reads the text from disk and hands it to Parse, which checks
 * size and nesting, builds the document while looking for repeated keys, then validates the
 * entries in order. Errors name the source, usually the entry and the offending value, and a
 * failed read leaves no events behind. Times may not decrease from one entry to the next.
 */
#include "platform/input/PointerScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/file/RegularFile.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonShape.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Valid scripts nest two levels; anything deeper is refused before it is built.
constexpr int kMaxDepth = 4;

std::string Shown(const json& v) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while an
    // error message is being built.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return s;
}

// False for a missing field, a value of another type or a number that is not finite. Callers test
// the range only after this succeeds.
bool Number(const json& entry, const char* field, double& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

// Completes an error message after Number or a string check has failed, telling an absent field
// from a wrong value.
std::string Got(const json& entry, const char* field) {
    const auto it = entry.find(field);
    return it == entry.end() ? "it is missing" : "got " + Shown(*it);
}

}  // namespace

bool PointerScript::Parse(std::string_view text, std::string_view source, int width, int height,
                          PointerScript& out, std::string& error) {
    out.events_.clear();
    const std::string where(source);
    // Returns false so that a check can report and leave in one statement. It also clears the
    // entries accepted so far, so a caller cannot replay half a script.
    const auto fail = [&](const std::string& message) {
        error = where + ": " + message;
        out.events_.clear();
        return false;
    };
    if (text.size() > kMaxFileBytes) {
        return fail("file is " + std::to_string(text.size()) + " bytes, larger than the limit of " +
                    std::to_string(kMaxFileBytes));
    }

    if (auto wrong = CheckJsonShape(text, kMaxDepth, kMaxEvents + 1)) return fail(*wrong);
    json doc;
    try {
        std::optional<DuplicateKey> duplicate;
        doc = ParseJsonOnce(text, duplicate);
        if (duplicate) {
            return fail("at " + EscapeControls(duplicate->pointer) + ": the key \"" +
                        EscapeControls(duplicate->key) + "\" is given twice in one object");
        }
    } catch (const json::exception& e) {
        const std::string what = e.what();
        // The library starts its messages with a bracketed identifier, as in
        // "[json.exception.parse_error.101] parse error ..."; only the text after it is shown.
        const size_t cut = what.find("] ");
        return fail(cut == std::string::npos ? what : what.substr(cut + 2));
    }

    if (!doc.is_array()) return fail("expected a JSON array of pointer events at the top level");
    if (doc.size() > kMaxEvents) {
        return fail(std::to_string(doc.size()) + " events, more than the limit of " +
                    std::to_string(kMaxEvents));
    }
    out.events_.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& entry = doc[i];
        const std::string at = "entry " + std::to_string(i) + ": ";
        if (!entry.is_object()) {
            return fail(at +
                        "expected an object like {\"t\": 0.5, \"pointer\": \"down\", \"x\": 540, "
                        "\"y\": 960}, got " +
                        Shown(entry));
        }
        // Decided before the fields are checked, so an entry with both "app" and "pointer" is
        // refused as an app event with an extra field.
        const bool isApp = entry.contains("app");
        for (const auto& [key, value] : entry.items()) {
            if (isApp && key != "t" && key != "app") {
                return fail(at + "an app event takes only \"t\" and \"app\" (got " +
                            Shown(json(key)) + ")");
            }
            if (key != "t" && key != "pointer" && key != "x" && key != "y" && key != "app")
                return fail(at + "unknown field " + Shown(json(key)));
        }

        Event e;
        if (!Number(entry, "t", e.time) || e.time < 0.0)
            return fail(at + "\"t\" must be a number of seconds >= 0 (" + Got(entry, "t") + ")");
        // Equal times are allowed and keep their order in the file. Each accepted entry adds
        // exactly one event, so the last event here comes from entry i - 1, the one the message
        // quotes.
        if (!out.events_.empty() && e.time < out.events_.back().time) {
            return fail(at + "\"t\" " + Shown(entry["t"]) + " is before the previous entry's " +
                        Shown(doc[i - 1]["t"]));
        }

        if (isApp) {
            const json& app = entry["app"];
            // A value that is not a string becomes an empty name, which matches none of the
            // choices and ends in the error below; {"app": 1} reports "got 1".
            const std::string name = app.is_string() ? app.get<std::string>() : "";
            e.isApp = true;
            if (name == "pause") {
                e.app = AppEvent::Pause;
            } else if (name == "resume") {
                e.app = AppEvent::Resume;
            } else if (name == "quit") {
                e.app = AppEvent::Quit;
            } else {
                return fail(at + "\"app\" must be \"pause\", \"resume\" or \"quit\" (" +
                            Got(entry, "app") + ")");
            }
            out.events_.push_back(e);
            // App events have no position, so the pointer checks below must be skipped.
            continue;
        }

        const auto pointer = entry.find("pointer");
        const std::string action =
            pointer != entry.end() && pointer->is_string() ? pointer->get<std::string>() : "";
        if (action == "down") {
            e.action = PointerAction::Down;
        } else if (action == "move") {
            e.action = PointerAction::Move;
        } else if (action == "up") {
            e.action = PointerAction::Up;
        } else {
            return fail(at + "\"pointer\" must be \"down\", \"move\" or \"up\" (" +
                        Got(entry, "pointer") + ")");
        }

        double x = 0.0;
        double y = 0.0;
        // Both edges are accepted: with a width of 1080, x may be 0 or 1080.
        if (!Number(entry, "x", x) || x < 0.0 || x > width) {
            return fail(at + "\"x\" must be a number of pixels from 0 to " + std::to_string(width) +
                        " (" + Got(entry, "x") + ")");
        }
        // Checked in the file's top-down rows, before the flip below: with a height of 1920, a y
        // of 100 is stored as 1820, and 0 as 1920.
        if (!Number(entry, "y", y) || y < 0.0 || y > height) {
            return fail(at + "\"y\" must be a number of pixels from 0 to " +
                        std::to_string(height) + " (" + Got(entry, "y") + ")");
        }
        // The file counts rows from the top, Input from the bottom.
        e.position = Vector2(float(x), float(height - y));
        out.events_.push_back(e);
    }
    return true;
}

bool PointerScript::LoadFile(const std::string& path, int width, int height, PointerScript& out,
                             std::string& error) {
    // Cleared here as well, because a failed read returns before Parse would do it.
    out.events_.clear();
    std::string text;
    std::string why;
    if (!RegularFile::Read(path, kMaxFileBytes, text, why)) {
        // The wording depends on the exact reason texts of RegularFile::Read; if they change
        // there, these cases fall through to the general message.
        if (why == "file not found") {
            error = path + ": cannot open the input file";
        } else if (why.starts_with("file is larger")) {
            error = path + ": " + why;
        } else {
            error = path + ": cannot read the input file (" + why + ")";
        }
        return false;
    }
    // The path serves as the source name, so parse errors begin with it just as the read errors
    // above do.
    return Parse(text, path, width, height, out, error);
}

}  // namespace platform
