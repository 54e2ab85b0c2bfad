#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crewrun {

/// The largest screen or window side a command accepts, in pixels.
inline constexpr int kMaxScreenSide = 16384;
/// The most frames a command runs when told a count.
inline constexpr int64_t kMaxFrames = 100'000'000;

/// Parses the options of one subcommand from a table, so each option is declared once with
/// its help text. Accepts "--name value" and "--name=value"; every option at most once
/// unless it was marked Repeatable().
class ArgParser {
public:
    /// Checks and stores a value; false with `error` (without the option name) when bad.
    using Apply = std::function<bool(std::string_view value, std::string& error)>;

    /// `usageLine` is the synopsis, e.g. "crewrun sim --scene NAME [options]".
    explicit ArgParser(std::string usageLine) : usageLine_(std::move(usageLine)) {}

    /// Adds "--name VALUE"; `valueName` is shown in the help ("S", "FILE").
    ArgParser& Option(std::string name, std::string valueName, std::string help, Apply apply);
    /// Adds a flag without a value.
    ArgParser& Flag(std::string name, std::string help, std::function<void()> set);
    /// Lets the option added last be given any number of times (applied in order).
    ArgParser& Repeatable();

    // The options several commands share, declared here once. The help shows the default
    // the target holds when the option is added.
    /// "--size WxH"; `what` names the surface ("window", "screen").
    ArgParser& SizeOption(int& width, int& height, std::string_view what);
    /// "--safe-area T,R,B,L": pixels a notch or system bars cover along each edge (top,
    /// right, bottom, left), stored in that order.
    ArgParser& SafeAreaOption(std::array<int, 4>& insets);
    /// "--trace FILE": trace records, one JSON object per line.
    ArgParser& TraceOption(std::string& file);
    /// "--store PATH"; `whenMissing` says what is used without it.
    ArgParser& StoreOption(std::string& path, std::string_view whenMissing);
    /// "--seed N" of the random generator.
    ArgParser& SeedOption(uint64_t& seed);
    /// "--assets DIR", the asset root.
    ArgParser& AssetsOption(std::string& dir);
    /// "--log-level LEVEL": the lowest level of console lines shown (debug, info, warning,
    /// error); applied as it is parsed.
    ArgParser& LogLevelOption();

    /// Applies `args` in order. False with `error` naming the option on an unknown option,
    /// a missing value, a repeated option, a stray argument or a value `apply` refused.
    bool Parse(std::span<const std::string_view> args, std::string& error) const;
    /// The synopsis and one line per option.
    std::string Usage() const;

    /// Value checkers for Apply functions: whole text, in range, else false with `error`.
    static bool ToInt(std::string_view text, int64_t min, int64_t max, int64_t& out,
                      std::string& error);
    static bool ToUnsigned(std::string_view text, uint64_t& out, std::string& error);
    /// A non-empty path.
    static bool ToPath(std::string_view text, std::string& out, std::string& error);
    /// A file that exists (an input named on the command line).
    static bool ToInputFile(std::string_view text, std::string& out, std::string& error);
    /// A file that can be written: no folder or device in its place, its folder there and
    /// writable. Checked before the run, so a long run is not lost to a typo.
    static bool ToOutputFile(std::string_view text, std::string& out, std::string& error);
    /// A folder that is there or can be made: no file in its place, the nearest existing
    /// folder above it writable.
    static bool ToOutputFolder(std::string_view text, std::string& out, std::string& error);
    /// "WxH" in pixels, each side from 1 to `maxSide`.
    /// "T,R,B,L": four whole pixel counts from 0 to `maxSide`.
    static bool ToInsets(std::string_view text, int maxSide, std::array<int, 4>& insets,
                         std::string& error);
    static bool ToSize(std::string_view text, int maxSide, int& width, int& height,
                       std::string& error);
    static bool ToNumber(std::string_view text, double minExclusive, double max, double& out,
                         std::string& error);

private:
    struct Entry {
        std::string name;
        std::string valueName;
        std::string help;
        Apply apply;
        bool repeatable = false;
    };
    const Entry* Find(std::string_view name) const;

    std::string usageLine_;
    std::vector<Entry> entries_;
};

}  // namespace crewrun
