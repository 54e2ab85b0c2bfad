/*
 * Tests the options of the play command, first by calling the parser and then by running the
 * program. The parser tests look at the filled options and the exact error text; the process tests
 * look at exit codes and at what the user is shown. The last test alters this process's
 * environment for the program it starts, and puts it back before checking anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "app/crewrun/PlayArgs.h"
#include "app/crewrun/PlayRunner.h"

namespace {

using crewrun::ParsePlayArgs;
using crewrun::PlayOptions;

TEST(PlayArgs, DefaultsOptionsAndErrors) {
    PlayOptions o;
    std::string error;
    ASSERT_TRUE(ParsePlayArgs({}, o, error)) << error;
    EXPECT_EQ(o.scene, "Start") << "no scene: the game";
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    // The option itself accepts no less than 1, so 0 can only mean that no frame count was given.
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.startupTime);
    // Distinct from 0, which --msaa accepts as a choice of its own.
    EXPECT_EQ(o.samples, -1) << "multisampling chosen by the renderer";

    // Options with a value and bare switches are mixed, so a switch that swallowed the next word
    // would upset the rest. The views point at string literals, which outlive the parse.
    std::vector<std::string_view> all = {
        "--scene", "Level1",  "--size", "720x1280",       "--frames",  "5",      "--assets",
        "a",       "--store", "s.json", "--startup-time", "--overlay", "--msaa", "4"};
    ASSERT_TRUE(ParsePlayArgs(all, o, error)) << error;
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.store, "s.json");
    EXPECT_TRUE(o.startupTime);
    EXPECT_TRUE(o.overlay);
    EXPECT_EQ(o.samples, 4);

    // "0x10" is not read as a hexadecimal number but as width 0 by height 10, and is refused
    // because each side starts at 1.
    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } bad[] = {
        {{"--size", "540"}, "--size 540: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--size", "0x10"}, "--size 0x10: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--frames", "0"}, "--frames 0: expected a whole number from 1 to 100000000"},
        {{"--msaa", "32"}, "--msaa 32: expected a whole number from 0 to 16"},
        {{"--scene", "a", "--scene", "b"}, "--scene is given more than once"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.error);
        EXPECT_FALSE(ParsePlayArgs(row.args, o, error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(PlayProcess, BadArgumentsAndHelp) {
    const auto bad = crewtest::RunCrewrun({"play", "--size", "big"});
    EXPECT_EQ(bad.exitCode, 2);
    // The parser's message appears here behind the command's name and before a pointer to the
    // help.
    EXPECT_EQ(bad.err,
              "crewrun play: --size big: expected WIDTHxHEIGHT in pixels, each from 1 to 16384\n"
              "see `crewrun play --help`\n");
    const auto help = crewtest::RunCrewrun({"play", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--startup-time"), std::string::npos) << help.out;
}

// SDL falls back to an invisible driver when DISPLAY names no server; play refuses it.
TEST(PlayProcess, DeadDisplayIsRefusedWithItsMessage) {
    const char* old = std::getenv("DISPLAY");
    // Copied because changing the environment may invalidate the pointer getenv returned;
    // afterwards the old pointers only tell whether a variable was set.
    const std::string saved = old ? old : "";
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = oldWayland ? oldWayland : "";
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    setenv("DISPLAY", ":4321", 1);  // no X server listens there
    // Without these two, SDL cannot find a Wayland session and open a real window there instead.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    const auto r = crewtest::RunCrewrun({"play", "--frames", "1"});
    // Restored before the checks so that later tests find the environment as it was. DISPLAY was
    // set above and may have to be removed again; the other two were removed and at most need
    // setting.
    if (old) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (oldWayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    if (oldRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    EXPECT_EQ(r.exitCode, crewrun::kNoWindowExit);
    // What the display libraries print on their own ("XDG_RUNTIME_DIR is invalid...") is
    // only shown with --log-level debug.
    const std::string message =
        "error: crewrun play: cannot open a window: cannot reach the display (DISPLAY=:4321): "
        "SDL started its invisible 'offscreen' video driver, so a window would show nothing "
        "(x11: x11 not available)\n";
    EXPECT_EQ(r.err, message);
}

}  // namespace
