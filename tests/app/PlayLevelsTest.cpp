/*
 * Drives the built program in a window as a child process and judges it from outside, by its exit
 * code, trace file and output. The test makes a level folder whose set names one scene, plays it
 * for a fixed number of frames, then starts the program again with a folder that does not exist.
 * Without a display the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunCrewrun.h"
#include "support/PrivateDisplay.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

namespace {

using platform::testing::PrivateDisplay;
using platform::testing::TempFolder;

// A level folder plays in the window with the project's assets: its first level starts.
TEST(PlayLevels, TheFoldersSetPlaysInTheWindow) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    TempFolder dir;
    dir.Write("made/settings/LevelSet.json",
              R"({"type": "LevelSetScene", "fields": {"levelScenes": [{"sceneName": "Made01"}]}})");
    std::filesystem::create_directories(dir.File("made/scenes"));
    // The copy's file name has to match the sceneName in LevelSet.json, and the trace is searched
    // for Made01, not Level05.
    std::filesystem::copy_file(crewtest::SourceDir() + "/assets/scenes/Level05.json",
                               dir.File("made/scenes/Made01.json"));
    const auto r =
        crewtest::RunCrewrun({"play", "--levels", dir.File("made"), "--frames", "30", "--size",
                              "270x480", "--trace", dir.File("t.jsonl"), "--startup-time"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = TempFolder::Read(dir.File("t.jsonl"));
    EXPECT_NE(trace.find(R"("kind":"scene","name":"Made01","phase":"loaded")"), std::string::npos);
    // The process ends without taking the window down; what it wrote is all there.
    EXPECT_NE(trace.rfind(R"("kind":"end")"), std::string::npos);
    EXPECT_EQ(trace.back(), '\n');
    EXPECT_NE(r.out.find("first frame presented"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("shut down in"), std::string::npos) << r.out;

    const auto bad = crewtest::RunCrewrun({"play", "--levels", dir.File("none")});
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_NE(bad.err.find("--levels " + dir.File("none")), std::string::npos) << bad.err;
}

}  // namespace
