/*
 * Turns the arguments of `crewrun play` into a PlayOptions and builds the usage text from the same
 * option table, so parsing and help list the same options. PlayParser ties the options to the
 * fields of the object it is given. ParsePlayArgs runs that parser over fresh defaults, and
 * PlayUsage builds it over a throwaway object just to get the text.
 */
#include "app/crewrun/PlayArgs.h"

#include "app/crewrun/ArgParser.h"

namespace crewrun {
namespace {

// The handlers keep a reference to `o`, not a copy, so `o` must outlive the returned parser. Both
// callers use the parser within one expression while their object is still alive.
ArgParser PlayParser(PlayOptions& o) {
    ArgParser p("crewrun play [--scene NAME] [--size WxH] [options]");
    p.Option(
         "--scene", "NAME",
         "scene name under the asset root, or a path to a scene file (default: the game, Start)",
         [&o](std::string_view v, std::string& e) { return ArgParser::ToPath(v, o.scene, e); })
        .SizeOption(o.width, o.height, "window")
        .SafeAreaOption(o.safeArea)
        .AssetsOption(o.assets)
        .Option(
            "--levels", "DIR",
            "play the level set of DIR (settings/LevelSet.json, scenes/) with the assets",
            [&o](std::string_view v, std::string& e) { return ArgParser::ToPath(v, o.levels, e); })
        .StoreOption(o.store, "the player's own, under $XDG_DATA_HOME/crew-runner")
        .TraceOption(o.trace)
        .SeedOption(o.seed)
        .Option("--record", "FILE",
                "write the session (events, frame times, seed, size, starting store) there, "
                "for `crewrun sim --replay`",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToOutputFile(v, o.record, e);
                })
        .Option("--frames", "N", "close by itself after N frames (default: when the window closes)",
                [&o](std::string_view v, std::string& e) {
                    // The smallest count accepted is 1; 0 stays the default that means "until the
                    // window is closed".
                    return ArgParser::ToInt(v, 1, kMaxFrames, o.frames, e);
                })
        .Option("--msaa", "N",
                "multisampled anti-aliasing, N samples per pixel (0 or 1: off; default 4 on a "
                "GPU, off on a software rasteriser)",
                [&o](std::string_view v, std::string& e) {
                    // Parsed wide and then narrowed: the range 0 to 16 makes the cast lossless.
                    // "8" stores 8, while "17" fails and leaves `samples` at -1, the automatic
                    // choice.
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 0, 16, n, e)) return false;
                    o.samples = static_cast<int>(n);
                    return true;
                })
        .Flag("--startup-time", "print how long after the process start the first frame showed",
              [&o] { o.startupTime = true; })
        .Flag("--overlay", "draw the debug overlay (boxes of invisible volumes)",
              [&o] { o.overlay = true; })
        .Flag("--watch",
              "load the scene again when it, a template, a settings asset or the level "
              "description changes (errors show in the inspector, the old scene runs on)",
              [&o] { o.watch = true; })
        .LogLevelOption()
        .Flag("--help", "show this text", [&o] { o.help = true; });
    return p;
}

}  // namespace

bool ParsePlayArgs(std::span<const std::string_view> args, PlayOptions& options,
                   std::string& error) {
    // Reset first, so nothing from an earlier use of the object survives beside the new arguments.
    options = PlayOptions{};
    return PlayParser(options).Parse(args, error);
}

std::string PlayUsage() {
    PlayOptions scratch;
    return "Plays a scene in a window: mouse or touch is the pointer, closing the window "
           "quits.\nExits with 0 when the window closed or --frames ran out, 1 when the scene "
           "cannot be\nloaded or an error was logged, 2 on a usage mistake, 3 when no visible "
           "window can be opened.\n\n" +
           PlayParser(scratch).Usage();
}

}  // namespace crewrun
