/*
 * Turns the words after `sim` into a checked SimOptions. SimParser builds a parser whose handlers
 * write values straight into the options, while screenshot files and times gather in a ShotArgs.
 * ParseSimArgs runs it, then makes the checks that involve more than one option: what a replay
 * rules out, the required scene, the run length and the screenshot pairs. SimUsage builds the same
 * parser for its text, so parsing and help come from one table.
 */
#include "app/crewrun/SimArgs.h"

#include <cstdio>
#include <vector>

#include "app/crewrun/ArgParser.h"

namespace crewrun {
namespace {

// Upper limit for both --seconds and --at. At the highest rate, 1000 fps, it keeps --seconds to
// 86,400,000 frames.
constexpr double kMaxSeconds = 86400.0;

// %g drops trailing zeros, so an error says "--at 2" where std::to_string would give 2.000000.
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// --screenshot and --at are collected apart and paired up once everything is parsed.
struct ShotArgs {
    // Entry i belongs to entry i of `times`, by order of appearance: `--at 1 --screenshot a.png
    // --at 2 --screenshot b.png` gives a.png at 1 s and b.png at 2 s.
    std::vector<std::string> files;
    std::vector<double> times;
};

// The handlers hold references to `o` and `shots`, so both must outlive the returned parser.
ArgParser SimParser(SimOptions& o, ShotArgs& shots) {
    ArgParser p("crewrun sim --scene NAME [options]");
    p.Option("--scene", "NAME", "scene name under the asset root, or a path to a scene file",
             [&o](std::string_view v, std::string& e) { return ArgParser::ToPath(v, o.scene, e); })
        .Option("--seconds", "S", "game seconds to run (default 10)",
                [&o](std::string_view v, std::string& e) {
                    // Parsed into a local first, so the optional is set only by a valid value;
                    // ParseSimArgs takes its mere presence as "given".
                    double s = 0;
                    if (!ArgParser::ToNumber(v, 0.0, kMaxSeconds, s, e)) return false;
                    o.seconds = s;
                    return true;
                })
        .Option("--frames", "N", "frames to run instead of --seconds (0: load only)",
                [&o](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 0, kMaxFrames, n, e)) return false;
                    o.frames = n;
                    return true;
                })
        .Option("--fps", "F", "frames per second of the fixed frame time (default 60)",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToNumber(v, 0.0, 1000.0, o.fps, e);
                })
        .SizeOption(o.width, o.height, "screen")
        .SafeAreaOption(o.safeArea)
        .Option("--input", "FILE", "pointer script: JSON array of {t, pointer, x, y} and {t, app}",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToInputFile(v, o.input, e);
                })
        .TraceOption(o.trace)
        .Option("--replay", "FILE",
                "play a session recorded by `crewrun play --record` (its scene, size, seed, "
                "store, events and frame times)",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToInputFile(v, o.replay, e);
                })
        .StoreOption(o.store, "in memory, nothing kept")
        .SeedOption(o.seed)
        .AssetsOption(o.assets)
        .Option("--screenshot", "FILE",
                "write a PNG of the frame at the matching --at (repeatable; drawn off screen)",
                [&shots](std::string_view v, std::string& e) {
                    std::string file;
                    if (!ArgParser::ToOutputFile(v, file, e)) return false;
                    shots.files.push_back(std::move(file));
                    return true;
                })
        .Repeatable()
        .Option("--at", "SECONDS",
                "game time of the matching --screenshot: the first frame reaching it",
                [&shots](std::string_view v, std::string& e) {
                    double s = 0;
                    // The lower bound is a hair under zero so that 0 lies strictly inside the
                    // range. The message is replaced so that it names 0 and not that bound.
                    if (!ArgParser::ToNumber(v, -1e-300, kMaxSeconds, s, e)) {
                        e = "expected seconds from 0 to " + std::to_string(int64_t(kMaxSeconds));
                        return false;
                    }
                    shots.times.push_back(s);
                    return true;
                })
        .Repeatable()
        .Flag("--overlay", "draw the debug overlay (boxes of invisible volumes) in screenshots",
              [&o] { o.overlay = true; })
        .LogLevelOption()
        .Flag("--help", "show this text", [&o] { o.help = true; });
    return p;
}

}  // namespace

bool ParseSimArgs(std::span<const std::string_view> args, SimOptions& options, std::string& error) {
    // Start from the defaults, so nothing from an earlier use of `options` survives.
    options = SimOptions{};
    ShotArgs shots;
    if (!SimParser(options, shots).Parse(args, error)) return false;
    // Help skips the checks below, so `--help` works without a scene.
    if (options.help) return true;
    if (!options.replay.empty()) {
        // The recording decides what these would.
        for (const std::string_view name :
             {"--scene", "--seconds", "--frames", "--fps", "--size", "--input", "--store", "--seed",
              "--screenshot", "--safe-area"}) {
            // The raw arguments are searched because the parsed options cannot tell `--seed 1`
            // from the default seed of 1.
            for (const std::string_view arg : args) {
                // Matches `--seed` and `--seed=5` but not a longer name. An exact match ends at
                // the first test, so the second has at least one more character to index.
                if (arg == name || (arg.starts_with(name) && arg[name.size()] == '=')) {
                    error = std::string(name);
                    error.append(" cannot be given with --replay (the recording sets it)");
                    return false;
                }
            }
        }
        return true;
    }
    if (options.scene.empty()) {
        error = "--scene is required";
        return false;
    }
    // Tests presence, not value: `--frames 0` counts as given.
    if (options.seconds && options.frames) {
        error = "give either --seconds or --frames, not both";
        return false;
    }
    if (shots.files.size() != shots.times.size()) {
        error = "--screenshot and --at come in pairs (got " + std::to_string(shots.files.size()) +
                " --screenshot and " + std::to_string(shots.times.size()) + " --at)";
        return false;
    }
    // The limit is the length in whole frames: `--seconds 0.99 --fps 10` rounds up to 10 frames,
    // or 1 s, so `--at 1` passes.
    for (size_t i = 0; i < shots.files.size(); ++i) {
        // A little slack: --at 2 on a 2-second run means its last frame.
        if (shots.times[i] > options.RunSeconds() + 1e-6) {
            error = "--at " + Seconds(shots.times[i]) + " is after the end of the run (" +
                    Seconds(options.RunSeconds()) + " s)";
            return false;
        }
        options.screenshots.push_back({shots.files[i], shots.times[i]});
    }
    return true;
}

std::string SimUsage() {
    SimOptions scratch;
    ShotArgs shots;
    return "Runs a scene headless at a fixed frame time, fed by a pointer script.\n\n" +
           SimParser(scratch, shots).Usage();
}

}  // namespace crewrun
