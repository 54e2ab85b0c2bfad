/*
 * Plays the level flow end to end by running the simulator as a process with scripted taps, then
 * judges it by its trace or by its exit code and error text. Trace lines are reduced to
 * milestones, each a frame number and a short text, so that a whole run can be compared with a
 * plain list in order. The second test damages one scene in a copy of the assets and expects the
 * run to fail when the game gets to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The frame is -1 when the record carries none; the text is the record's kind followed by its
// chosen values.
struct Milestone {
    int frame;
    std::string what;
};

// The records a person follows a level by, one line each; the crew's once-a-second progress
// records and info lines are left out.
std::vector<Milestone> Milestones(const std::string& path, std::vector<std::string>& problems) {
    std::vector<Milestone> out;
    std::istringstream in(TempFolder::Read(path));
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line yields a discarded value, so it is noted as a problem
        // and the remaining lines are still read.
        const json r = json::parse(line, nullptr, false);
        if (r.is_discarded()) {
            problems.push_back("not JSON: " + line);
            continue;
        }
        const std::string kind = r.value("kind", "");
        std::string what = kind;
        // Appends the key's value after a space and skips an absent key. Strings go in without
        // their quotes, so a store record with key coins and value 25 reads "store coins 25".
        auto add = [&what, &r](const char* key) {
            if (!r.contains(key)) return;
            what += ' ';
            what += r[key].is_string() ? r[key].get<std::string>() : r[key].dump();
        };
        // Log records never become milestones, but one whose level is missing or other than info
        // is reported as a problem.
        if (kind == "log") {
            if (r.value("level", "") != "info") problems.push_back(line);
            continue;
        }
        if (kind == "crew") {
            if (!r.contains("end")) continue;
            add("end");
        } else if (kind == "ui") {
            for (const char* k : {"action", "arg", "event", "object"})
                add(k);
        } else {
            // The order of this list fixes the order of the words, whatever order the record has
            // its keys in.
            for (const char* k :
                 {"call", "name", "phase", "status", "progression", "score", "key", "value"})
                add(k);
        }
        out.push_back({r.value("frame", -1), what});
    }
    return out;
}

// Gives the first match only: "event StartLevel" occurs once per level, and the first level's
// frame is the one returned. A missing milestone gives -1, which no expected frame equals.
int FrameOf(const std::vector<Milestone>& m, const std::string& what) {
    for (const Milestone& s : m)
        if (s.what == what) return s.frame;
    return -1;
}

TEST(LevelFlowSim, FirstTouchStartsTheCrewWinsAndContinueLoadsTheSecondLevel) {
    TempFolder dir;
    const std::string trace = dir.File("trace.jsonl");
    const auto r = RunCrewrun({"sim", "--assets", TestData("flow"), "--scene", "Start", "--seconds",
                               "18", "--input", TestData("flow/taps.json"), "--trace", trace});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> problems;
    const std::vector<Milestone> m = Milestones(trace, problems);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::vector<std::string> seen;
    for (const Milestone& s : m)
        seen.push_back(s.what);
    const std::vector<std::string> expected = {
        "scene Start requested",
        "scene Start loaded",
        "analytics initialize",
        "scene Level1 requested",
        "scene Level1 loaded",
        // The level manager's first frame.
        "ui TutorialShowAction",
        "ui ShowLevelLabelAction",
        "store level_progress 0",
        // The first touch hides the hint, which starts the level.
        "ui TutorialHideAction",
        "event StartLevel",
        "analytics start Level1",
        "crew EndLevel",
        "event EndLevel",
        "analytics complete Level1 0",
        "ui ShowLevelCompleteAction 0",
        "ui UpgradeLevelLabelAction",
        "store KUILevel 2",
        "ui AddCoinsAction 25",
        "store coins 25",
        "ui click Continue",
        "ui HideLevelCompleteAction",
        "scene Level2 requested",
        "scene Level2 loaded",
        "ui TutorialShowAction",
        "ui ShowLevelLabelAction",
        "store level_progress 1",
        "ui TutorialHideAction",
        "event StartLevel",
        "analytics start Level2",
        "end",
    };
    // The whole list must match, so an extra, missing or reordered milestone fails as much as a
    // wrong one.
    EXPECT_EQ(seen, expected);

    // The tap at 1.5 s lands on frame 90; the complete screen follows the end by 4 s.
    EXPECT_EQ(FrameOf(m, "event StartLevel"), 90);
    // At 60 frames a second the 4 s wait is 240 frames, counted from wherever the level ended.
    const int end = FrameOf(m, "event EndLevel");
    ASSERT_GT(end, 90);
    EXPECT_EQ(FrameOf(m, "ui ShowLevelCompleteAction 0"), end + 240);
}

}  // namespace

namespace {

// A level the game loads later (continue into level 2) that fails to load fails the run,
// with the loader's message, though the first level played well.
TEST(LevelFlowSim, ALaterLevelThatFailsToLoadFailsTheRun) {
    TempFolder dir;
    const std::string root = dir.File("flow");
    // Works on a copy, so the damage below does not touch the test data other tests read.
    std::filesystem::copy(TestData("flow"), root, std::filesystem::copy_options::recursive);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // simulator opens the file.
    std::ofstream(root + "/scenes/Level2.json", std::ios::trunc)
        << R"({"objects": [{"nmae": "x"}]})";
    const auto r = RunCrewrun({"sim", "--assets", root, "--scene", "Start", "--seconds", "18",
                               "--input", TestData("flow/taps.json")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("scenes/Level2.json: /objects/0/nmae: unknown key 'nmae'"),
              std::string::npos)
        << r.err;
}

}  // namespace
