#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "app/crewrun/PlayArgs.h"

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
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.startupTime);

    std::vector<std::string_view> all = {"--scene",  "Level1", "--size",         "720x1280",
                                         "--frames", "5",      "--assets",       "a",
                                         "--store",  "s.json", "--startup-time", "--overlay"};
    ASSERT_TRUE(ParsePlayArgs(all, o, error)) << error;
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.store, "s.json");
    EXPECT_TRUE(o.startupTime);
    EXPECT_TRUE(o.overlay);

    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } bad[] = {
        {{"--size", "540"}, "--size 540: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--size", "0x10"}, "--size 0x10: expected WIDTHxHEIGHT in pixels, each from 1 to 16384"},
        {{"--frames", "0"}, "--frames 0: expected a whole number from 1 to 100000000"},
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
    EXPECT_NE(bad.err.find("usage: crewrun play"), std::string::npos) << bad.err;
    const auto help = crewtest::RunCrewrun({"play", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--startup-time"), std::string::npos) << help.out;
}

}  // namespace
