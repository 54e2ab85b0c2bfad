#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using crewtest::TestData;
using nlohmann::json;
using platform::testing::TempFolder;

// The "scene", "store", "social" and "analytics" records of a trace, in order, as short
// strings.
std::vector<std::string> Milestones(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(TempFolder::Read(path));
    for (std::string line; std::getline(in, line);) {
        const json r = json::parse(line, nullptr, false);
        EXPECT_FALSE(r.is_discarded()) << line;
        const std::string kind = r.value("kind", "");
        if (kind == "scene") {
            out.push_back("scene " + r["name"].get<std::string>() + " " +
                          r["phase"].get<std::string>());
        } else if (kind == "store") {
            std::string line = "store ";
            line.append(r["key"].get<std::string>()).append("=");
            out.push_back(line.append(std::to_string(r["value"].get<int>())));
        } else if (kind == "social" || kind == "analytics") {
            out.push_back(kind + " " + r["call"].get<std::string>());
        }
    }
    return out;
}

// A start scene with LoadSavedLevel over a set of two scenes, each with the example scene
// manager, which stores the next level when the app goes to the background.
TEST(SimLevelSet, TheStartSceneLoadsTheStoredLevel) {
    const struct {
        const char* store;  // store file contents; empty: no file
        const char* level;
        int next;  // what the pause stores
        const char* message;
        int exitCode;  // 1 after an error line, though the run goes on
    } rows[] = {
        {"", "LevelOne", 1, "", 0},
        {"{\"level_progress\": 1}", "LevelTwo", 2, "", 0},
        {"{\"level_progress\": 3}", "LevelTwo", 4, "", 0},
        {"{\"level_progress\": -1}", "LevelOne", 1,
         "LoadSavedLevel: stored \"level_progress\" is -1, not a level index; starting at level "
         "0",
         0},
        {"{\"level_progress\": \"two\"}", "LevelOne", 1,
         "dropped 1 bad value (value of \"level_progress\" is a string, expected an integer)", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.store);
        TempFolder dir;
        const std::string store =
            *row.store ? dir.Write("store.json", row.store) : dir.File("store.json");
        const std::string trace = dir.File("trace.jsonl");
        const auto r =
            RunCrewrun({"sim", "--scene", "Start", "--assets", TestData("levelset"), "--seconds",
                        "2", "--input", TestData("levelset/pause_resume.json"), "--trace", trace,
                        "--store", store});
        ASSERT_EQ(r.exitCode, row.exitCode) << r.err;
        const std::string level = row.level;
        const std::vector<std::string> want = {
            "scene Start requested",
            "scene Start loaded",
            "scene " + level + " requested",
            "scene " + level + " loaded",
            std::string("store level_progress=").append(std::to_string(row.next)),
        };
        EXPECT_EQ(Milestones(trace), want);
        if (*row.message) {
            EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(json::parse(TempFolder::Read(store)), json({{"level_progress", row.next}}));
    }
}

// The whole start-up: the SDKs come up once (the social one at creation, completing a frame
// later; analytics on the first frame), the stored level replaces the start scene, and the
// social SDK hears every return from the background.
TEST(SimLevelSet, StartUpOrderWithEveryStartUpComponent) {
    TempFolder dir;
    const std::string trace = dir.File("trace.jsonl");
    const auto r = RunCrewrun({"sim", "--scene", "FullStart", "--assets", TestData("levelset"),
                               "--seconds", "2", "--input", TestData("levelset/pause_resume.json"),
                               "--trace", trace, "--store", dir.File("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> want = {
        "scene FullStart requested", "social init",           "scene FullStart loaded",
        "social initialized",        "social activateApp",    "analytics initialize",
        "scene LevelOne requested",  "scene LevelOne loaded", "store level_progress=1",
        "social activateApp",
    };
    EXPECT_EQ(Milestones(trace), want);
    EXPECT_EQ(r.err, "Analytics: initialising the SDK\n") << "tags dropped off a terminal";
}

}  // namespace
