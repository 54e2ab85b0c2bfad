/*
 * Checks how picture requests are parsed and what the pictures then contain. The first test calls
 * ParseSimArgs directly, which covers the pairing and range rules without drawing anything. The
 * others go through RunCrewrun, and the drawing test decodes the written images with Load and
 * samples pixels through Image::At. Pixel checks use tolerances or counts, not exact pictures, and
 * the drawing test is skipped where no off-screen OpenGL context can be made.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "app/crewrun/SimArgs.h"
#include "support/TempFolder.h"

namespace {

using crewrun::ParseSimArgs;
using crewrun::SimOptions;
using crewtest::RunCrewrun;
using crewtest::TestData;
using platform::testing::TempFolder;

TEST(SimScreenshotArgs, PairsInOrderAndWithinTheRun) {
    SimOptions o;
    std::string error;
    // The first file goes with the first time and the second with the second, wherever the options
    // stand: a.png gets 2 and b.png gets 0.5, although both times come before b.png. The order of
    // the list is kept, not sorted by time.
    std::vector<std::string_view> ok = {"--scene",      "x",     "--seconds",    "3",
                                        "--screenshot", "a.png", "--at",         "2",
                                        "--at",         "0.5",   "--screenshot", "b.png"};
    ASSERT_TRUE(ParseSimArgs(ok, o, error)) << error;
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 2.0);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(o.screenshots[1].at, 0.5);

    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } bad[] = {
        {{"--scene", "x", "--screenshot", "a.png"},
         "--screenshot and --at come in pairs (got 1 --screenshot and 0 --at)"},
        {{"--scene", "x", "--at", "1", "--at", "2", "--screenshot", "a.png"},
         "--screenshot and --at come in pairs (got 1 --screenshot and 2 --at)"},
        {{"--scene", "x", "--seconds", "2", "--screenshot", "a.png", "--at", "2.5"},
         "--at 2.5 is after the end of the run (2 s)"},
        {{"--scene", "x", "--screenshot", "a.png", "--at", "-1"},
         "--at -1: expected seconds from 0 to 86400"},
        {{"--scene", "x", "--screenshot", "", "--at", "1"}, "--screenshot: expected a path"},
        {{"--scene", "x", "--seed", "1", "--seed", "2"}, "--seed is given more than once"},
    };
    // The options and the error string are reused from row to row, so a refused call has to
    // replace the old message, not add to it.
    for (const auto& row : bad) {
        SCOPED_TRACE(row.error);
        EXPECT_FALSE(ParseSimArgs(row.args, o, error));
        EXPECT_EQ(error, row.error);
    }
}

// Four bytes per pixel, rows from the top down without padding, which is how stb_image hands them
// over.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Points at the red byte; green, blue and alpha follow. In a picture 270 wide, (5, 1) is at
    // byte (270 + 5) * 4 = 1100. Nothing is range-checked, so the caller must have checked the
    // picture's size first.
    const unsigned char* At(int x, int yFromTop) const {
        return &rgba[(size_t(yFromTop) * w + x) * 4];
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    // The 4 asks for RGBA whatever channels the file has, which At relies on.
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    // If decoding fails, rgba stays empty, and the size checks in the test stop it before a pixel
    // is read. The decoder's buffer is copied and then freed here, so Image owns its pixels.
    if (data) {
        img.rgba.assign(data, data + size_t(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

// The showcase scene (camera, light, floor, a moving red box, capsule, water, UI panel with
// text) is read from data and drawn off screen at the requested times.
TEST(SimScreenshot, WritesThePicturesAskedFor) {
    TempFolder dir;
    const std::string early = dir.File("early.png");
    const std::string late = dir.File("late.png");
    // The later picture is asked for first, so the run cannot count on the requests being in time
    // order. The times 0 and 0.5 are the very start and end of the run, and both must give a
    // picture.
    const auto r =
        RunCrewrun({"sim", "--scene", TestData("render/scenes/Showcase.json"), "--assets",
                    TestData("render"), "--seconds", "0.5", "--size", "270x480", "--screenshot",
                    late, "--at", "0.5", "--screenshot", early, "--at", "0"});
    // Only this message together with status 1 skips the test; any other failure goes on to the
    // assertion below and fails.
    if (r.exitCode == 1 && r.err.find("needs an off-screen OpenGL context") != std::string::npos) {
        GTEST_SKIP() << "no off-screen OpenGL context here: " << r.err;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& path : {early, late}) {
        SCOPED_TRACE(path);
        const Image img = Load(path);
        ASSERT_EQ(img.w, 270);
        ASSERT_EQ(img.h, 480);
        // The camera's clear colour at the very top, the white panel below it, the grey floor
        // further down.
        const unsigned char* sky = img.At(5, 1);
        EXPECT_NEAR(sky[0], 51, 3);
        EXPECT_NEAR(sky[2], 204, 3);
        const unsigned char* panel = img.At(60, 40);
        EXPECT_GT(panel[0], 240);
        EXPECT_GT(panel[2], 240);
        const unsigned char* floor = img.At(135, 400);
        // Grey means red and green are close; how bright the floor is depends on the light and is
        // not fixed here.
        EXPECT_NEAR(floor[0], floor[1], 20);
        // The title's dark letters on the white panel.
        int dark = 0;
        // Counts pixels with red below 60 in an area 110 wide and 35 high, 3850 in all. A count
        // does not depend on exact letter edges as single samples would.
        for (int y = 40; y < 75; ++y)
            for (int x = 80; x < 190; ++x)
                dark += img.At(x, y)[0] < 60;
        EXPECT_GT(dark, 150) << "the title is drawn";
    }
    // The red box turns and bobs: the two pictures differ.
    EXPECT_NE(Load(early).rgba, Load(late).rgba);
}

TEST(SimScreenshot, UnwritablePathIsRefusedBeforeTheRun) {
    const auto r = RunCrewrun({"sim", "--scene", TestData("render/scenes/Showcase.json"),
                               "--assets", TestData("render"), "--frames", "2", "--size", "64x64",
                               "--screenshot", "/nonexistent-dir/x.png", "--at", "0"});
    // The status is 2, as for other command line mistakes, and not the 1 of a missing OpenGL
    // context, so there is no skip in this test.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "crewrun sim: --screenshot /nonexistent-dir/x.png: its folder '/nonexistent-dir' "
              "does not exist\nsee `crewrun sim --help`\n");
}

}  // namespace
