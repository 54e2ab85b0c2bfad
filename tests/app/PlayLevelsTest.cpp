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
    std::filesystem::copy_file(crewtest::SourceDir() + "/assets/scenes/Level05.json",
                               dir.File("made/scenes/Made01.json"));
    const auto r = crewtest::RunCrewrun({"play", "--levels", dir.File("made"), "--frames", "30",
                                         "--size", "270x480", "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(TempFolder::Read(dir.File("t.jsonl"))
                  .find(R"("kind":"scene","name":"Made01","phase":"loaded")"),
              std::string::npos);

    const auto bad = crewtest::RunCrewrun({"play", "--levels", dir.File("none")});
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_NE(bad.err.find("--levels " + dir.File("none")), std::string::npos) << bad.err;
}

}  // namespace
