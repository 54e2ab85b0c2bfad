/*
 * Checks how sim's command line becomes a SimOptions: the defaults, the values read, the derived
 * frame count and the exact error for arguments that are refused. Nothing is simulated; the tests
 * call ParseSimArgs through a small wrapper and read the options or the error text it fills in.
 * One SimOptions goes through all the good parses in turn, while each refused row gets a fresh
 * one.
 */
#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "app/crewrun/SimArgs.h"

namespace {

using crewrun::ParseSimArgs;
using crewrun::SimOptions;

// Takes a vector so that a braced list can be given at the call. The views point into the caller's
// strings, which must live at least until the parse returns.
bool Parse(std::vector<std::string_view> args, SimOptions& o, std::string& error) {
    return ParseSimArgs(args, o, error);
}

TEST(SimArgs, DefaultsAndEveryOption) {
    const std::string input = crewtest::TestData("sim_probe.json");  // inputs must be there
    SimOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--scene", "Level1"}, o, error)) << error;
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.FrameCount(), 600);  // 10 s at 60 fps
    EXPECT_DOUBLE_EQ(o.FrameSeconds(), 1.0 / 60.0);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_TRUE(o.input.empty() && o.trace.empty() && o.store.empty() && o.assets.empty());

    // Mixes --name=value with --name value, as both spellings are accepted.
    ASSERT_TRUE(Parse({"--scene=tests/data/sim_probe.json", "--seconds", "2.5", "--fps=30",
                       "--size", "720x1280", "--input", input, "--trace", "t.jsonl", "--store",
                       "s.json", "--seed", "18446744073709551615", "--assets", "a"},
                      o, error))
        << error;
    EXPECT_EQ(o.scene, "tests/data/sim_probe.json");
    // 2.5 seconds at 30 frames a second make 75 frames.
    EXPECT_EQ(o.FrameCount(), 75);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.input, input);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.store, "s.json");
    // The full unsigned 64-bit range must come through; a signed or floating-point step on the way
    // would lose this value.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.assets, "a");
    EXPECT_FALSE(o.overlay);

    EXPECT_EQ(o.safeArea, (std::array<int, 4>{0, 0, 0, 0}));
    ASSERT_TRUE(Parse({"--scene", "x", "--safe-area", "44,0,34,12"}, o, error)) << error;
    // The four numbers keep the order top, right, bottom, left.
    EXPECT_EQ(o.safeArea, (std::array<int, 4>{44, 0, 34, 12}));

    ASSERT_TRUE(Parse({"--scene", "x", "--overlay"}, o, error));
    EXPECT_TRUE(o.overlay);
    // Zero frames is a valid run. --frames is accepted here and --seconds in the next parse into
    // the same object, so the rule against giving both looks at one call alone.
    ASSERT_TRUE(Parse({"--frames", "0", "--scene", "x"}, o, error));
    EXPECT_EQ(o.FrameCount(), 0);
    // 1.01 x 60 is 60.6, which goes up to 61.
    ASSERT_TRUE(Parse({"--scene", "x", "--seconds", "1.01"}, o, error));
    EXPECT_EQ(o.FrameCount(), 61);  // a part frame counts as a frame
    // 0.1 x 30 is 3 frames and must not be rounded up to 4, though 0.1 has no exact binary form.
    ASSERT_TRUE(Parse({"--scene", "x", "--seconds", "0.1", "--fps", "30"}, o, error));
    EXPECT_EQ(o.FrameCount(), 3);
    // --help is accepted without --scene, which is otherwise required.
    ASSERT_TRUE(Parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

TEST(SimArgs, BadArgumentsNameTheOption) {
    // Errors must match word for word. Values are read whole, so 2s, 1.5 frames and 10x10x are
    // refused for what is left over, and nan and inf fall outside the range. Zero is refused for
    // --seconds and --fps, though --frames takes it.
    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } rows[] = {
        {{}, "--scene is required"},
        {{"--seconds", "3"}, "--scene is required"},
        {{"--scene"}, "--scene needs a value (NAME)"},
        {{"--scene", ""}, "--scene: expected a path"},
        {{"--scene", "a", "--scene", "b"}, "--scene is given more than once"},
        {{"--scene", "a", "extra"}, "unexpected argument 'extra'"},
        {{"--scene", "a", "--speed", "2"}, "unknown option '--speed'"},
        {{"--scene", "a", "--help=yes"}, "--help takes no value"},
        {{"--scene", "a", "--seconds", "2", "--frames", "5"},
         "give either --seconds or --frames, not both"},
        {{"--scene", "a", "--seconds", "0"},
         "--seconds 0: expected a number above 0 and at most 86400"},
        {{"--scene", "a", "--seconds", "nan"},
         "--seconds nan: expected a number above 0 and at most 86400"},
        {{"--scene", "a", "--seconds", "2s"},
         "--seconds 2s: expected a number above 0 and at most 86400"},
        {{"--scene", "a", "--frames", "-1"},
         "--frames -1: expected a whole number from 0 to 100000000"},
        {{"--scene", "a", "--frames", "1.5"},
         "--frames 1.5: expected a whole number from 0 to 100000000"},
        {{"--scene", "a", "--fps", "0"}, "--fps 0: expected a number above 0 and at most 1000"},
        {{"--scene", "a", "--fps", "inf"}, "--fps inf: expected a number above 0 and at most 1000"},
        {{"--scene", "a", "--safe-area", "44,0,34"},
         "--safe-area 44,0,34: expected TOP,RIGHT,BOTTOM,LEFT in pixels, each from 0 to 16384"},
        {{"--scene", "a", "--safe-area", "44,-1,0,0"},
         "--safe-area 44,-1,0,0: expected TOP,RIGHT,BOTTOM,LEFT in pixels, each from 0 to 16384"},
        {{"--scene", "a", "--safe-area", "1,2,3,4,5"},
         "--safe-area 1,2,3,4,5: expected TOP,RIGHT,BOTTOM,LEFT in pixels, each from 0 to 16384"},
        {{"--scene", "a", "--size", "1080"},
         "--size 1080: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--scene", "a", "--size", "0x10"},
         "--size 0x10: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--scene", "a", "--size", "10x10x"},
         "--size 10x10x: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--scene", "a", "--seed", "-3"},
         "--seed -3: expected a whole number from 0 to 18446744073709551615"},
    };
    for (const auto& row : rows) {
        // The expected error labels the row in a failure, since the arguments are a list and not
        // one string.
        SCOPED_TRACE(row.error);
        SimOptions o;
        std::string error;
        EXPECT_FALSE(Parse(row.args, o, error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(SimArgs, UsageListsEveryOption) {
    const std::string usage = crewrun::SimUsage();
    // Looks for an option together with its value's name, so changing either in the usage text
    // means changing it here.
    for (const char* option :
         {"--scene NAME", "--seconds S", "--frames N", "--fps F", "--size WxH", "--input FILE",
          "--trace FILE", "--store PATH", "--seed N", "--assets DIR", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
