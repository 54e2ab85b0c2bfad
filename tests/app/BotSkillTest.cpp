#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "app/crewrun/BotDifficulty.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

// The autopilot at a skill, played as a process: its runs, its difficulty report and the
// level folders it plays.
namespace {

using crewtest::RunCrewrun;
using nlohmann::json;
using platform::testing::TempFolder;

json ReadJson(const std::string& path) {
    return json::parse(TempFolder::Read(path));
}

// A run is its seed: alone or inside a batch, the same seed plays the same level the same
// way (the difficulty report's slices across processes rest on it).
TEST(BotSkill, TheSameSeedPlaysTheSameRun) {
    TempFolder dir;
    auto r = RunCrewrun({"bot", "--level", "7", "--skill", "novice", "--seed", "2", "--repeat", "3",
                         "--report", dir.File("batch.json")});
    ASSERT_NE(r.exitCode, 2) << r.err;
    for (const char* name : {"alone.json", "again.json"}) {
        r = RunCrewrun({"bot", "--level", "7", "--skill", "novice", "--seed", "3", "--report",
                        dir.File(name)});
        ASSERT_NE(r.exitCode, 2) << r.err;
    }
    const json batch = ReadJson(dir.File("batch.json"));
    const json alone = ReadJson(dir.File("alone.json"));
    ASSERT_EQ(batch.size(), 3u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone, ReadJson(dir.File("again.json")));
    EXPECT_EQ(batch[1], alone[0]);
    EXPECT_EQ(alone[0]["seed"], 3);
    // The seed changes the run: three seeds do not all end alike.
    const bool allAlike = batch[0]["seconds"] == batch[1]["seconds"] &&
                          batch[1]["seconds"] == batch[2]["seconds"] &&
                          batch[0]["followers"] == batch[1]["followers"] &&
                          batch[1]["followers"] == batch[2]["followers"];
    EXPECT_FALSE(allAlike) << batch.dump(1);
}

// On the last level, which asks for a steady finger, the skills come out in their order:
// the novice loses more than the casual pilot, who loses more than the expert (who never
// does).
TEST(BotSkill, SkillsLoseInTheirOrderOnAFixedLevel) {
    TempFolder dir;
    std::vector<crewrun::LevelDifficulty> novice, casual, expert;
    for (auto [skill, rows] : {std::pair{"novice", &novice}, std::pair{"casual", &casual},
                               std::pair{"expert", &expert}}) {
        const std::string report = dir.File(std::string(skill) + ".json");
        const auto r = RunCrewrun({"bot", "--level", "12", "--skill", skill, "--runs", "10",
                                   "--jobs", "3", "--report", report});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string error;
        ASSERT_TRUE(crewrun::ReadDifficultyJson(ReadJson(report), *rows, error)) << error;
        ASSERT_EQ(rows->size(), 1u);
    }
    EXPECT_EQ(expert[0].wins, 10);
    EXPECT_LT(novice[0].wins, casual[0].wins);
    EXPECT_LT(casual[0].wins, expert[0].wins);
    EXPECT_LT(novice[0].meanFollowers, casual[0].meanFollowers);
    EXPECT_LT(casual[0].meanFollowers, expert[0].meanFollowers);
    // Every loss was put down to what removed the crew, none left unexplained.
    for (const auto* rows : {&novice, &casual})
        EXPECT_EQ((*rows)[0].losses[size_t(crewrun::LossCause::Other)], 0) << (*rows)[0].scene;
}

// The short form of the difficulty report over the whole set, with fixed seeds: its shape,
// its picture, and the curve rules the level tuning also checks.
TEST(BotDifficultyReport, CasualCurveOverEveryLevel) {
    TempFolder dir;
    // 240 plays: a second or two, minutes under the sanitizers on few cores.
    const auto r = RunCrewrun({"bot", "--all", "--skill", "casual", "--runs", "20", "--report",
                               dir.File("report.json"), "--plot", dir.File("curve.svg")},
                              900);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // In the order written, to check the keys' order.
    const auto report = nlohmann::ordered_json::parse(TempFolder::Read(dir.File("report.json")));
    std::vector<crewrun::LevelDifficulty> rows;
    std::string error;
    ASSERT_TRUE(crewrun::ReadDifficultyJson(report, rows, error)) << error;
    ASSERT_EQ(rows.size(), 12u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(report[i].dump());
        const std::vector<std::string> keys = {"level",   "scene",         "runs",  "wins",
                                               "winRate", "meanFollowers", "losses"};
        std::vector<std::string> got;
        for (const auto& [key, value] : report[i].items())
            got.push_back(key);
        EXPECT_EQ(got, keys);
        EXPECT_EQ(rows[i].level, int(i) + 1);
        EXPECT_EQ(rows[i].runs, 20);
        EXPECT_DOUBLE_EQ(report[i]["winRate"].get<double>(),
                         std::round(rows[i].WinRate() * 1000.0) / 1000.0);
    }
    EXPECT_EQ(rows[0].scene, "Level01");
    EXPECT_EQ(TempFolder::Read(dir.File("curve.svg")).rfind("<svg", 0), 0u);
    EXPECT_EQ(crewrun::CurveRuleFailures(rows), std::vector<std::string>{}) << r.out;
}

// A level folder is played with the project's assets; a damaged set in it is named by
// file and pointer.
TEST(BotLevels, AFolderOfLevelsPlaysWithTheProjectsAssets) {
    namespace fs = std::filesystem;
    TempFolder dir;
    dir.Write("good/settings/LevelSet.json",
              R"({"type": "LevelSetScene", "fields": {"levelScenes": [)"
              R"({"sceneName": "Made01"}, {"sceneName": "Made02"}]}})");
    fs::create_directories(dir.File("good/scenes"));
    fs::copy_file(crewtest::SourceDir() + "/assets/scenes/Level03.json",
                  dir.File("good/scenes/Made01.json"));
    fs::copy_file(crewtest::SourceDir() + "/assets/scenes/Level01.json",
                  dir.File("good/scenes/Made02.json"));
    auto r = RunCrewrun(
        {"bot", "--levels", dir.File("good"), "--all", "--report", dir.File("report.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json report = ReadJson(dir.File("report.json"));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0]["scene"], "Made01");
    EXPECT_EQ(report[1]["scene"], "Made02");
    EXPECT_TRUE(report[0]["won"].get<bool>() && report[1]["won"].get<bool>());

    dir.Write("bad/settings/LevelSet.json",
              R"({"type": "LevelSetScene", "fields": {"levelScenes": [{"sceneName": 7}]}})");
    r = RunCrewrun(
        {"bot", "--levels", dir.File("bad"), "--all", "--skill", "casual", "--runs", "2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("settings/LevelSet.json: /fields/levelScenes/0/sceneName"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("internal error"), std::string::npos) << r.err;
    // A level the game refuses to load stops the bot with the loader's message.
    dir.Write("wide/settings/LevelSet.json",
              R"({"type": "LevelSetScene", "fields": {"levelScenes": [{"sceneName": "Wide"}]}})");
    std::string wide = TempFolder::Read(crewtest::SourceDir() + "/assets/scenes/Level01.json");
    const size_t at = wide.find("\"maxOffsetX\":");
    ASSERT_NE(at, std::string::npos);
    const size_t value = at + 13;
    wide.replace(value, wide.find_first_of(",}", value) - value, "1e5");
    dir.Write("wide/scenes/Wide.json", wide);
    r = RunCrewrun({"bot", "--levels", dir.File("wide"), "--level", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("crewrun bot: level scene 'Wide' did not load: scenes/Wide.json: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("maxOffsetX"), std::string::npos) << r.err;
    r = RunCrewrun({"bot", "--levels", dir.File("none"), "--all"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no settings/LevelSet.json there"), std::string::npos) << r.err;
}

TEST(BotSkill, OptionsThatDoNotGoTogetherAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--level", "1", "--skill", "pro"}, "expected novice|casual|expert"},
        {{"--level", "1", "--jobs", "2"}, "--jobs and --plot go with --runs N"},
        {{"--all", "--runs", "2", "--store", "s.json"}, "--runs plays each level apart"},
        {{"--all", "--runs", "0"}, "--runs"},
        {{"--level", "13", "--runs", "2"}, "--level 13: the set has 12 levels"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"bot"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto r = RunCrewrun(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
