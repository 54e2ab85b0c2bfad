/*
 * Checks the bot tools: the rules for a difficulty curve, its JSON report and SVG plot, the
 * planner's limits and late starts, and the errors of the level-set reader. Curve makes the result
 * rows the BotDifficulty tests work on. The planner tests fill a BotLayout in memory, while the
 * level-set test writes damaged files to temporary folders and then reads the source tree's
 * assets. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/crewrun/BotDifficulty.h"
#include "app/crewrun/BotLayout.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/BotPlan.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

namespace {

using crewrun::LevelDifficulty;
using platform::testing::TempFolder;

// Makes one row per entry, with levels and scene names numbered from 1. All losses go into the
// first slot so that wins and losses add up to the 20 runs, which the report reader insists on: 13
// wins give 7 losses.
std::vector<LevelDifficulty> Curve(const std::vector<int>& winsOutOf20) {
    std::vector<LevelDifficulty> rows;
    for (size_t i = 0; i < winsOutOf20.size(); ++i) {
        LevelDifficulty r;
        r.level = int(i) + 1;
        r.scene = std::string("L").append(std::to_string(i + 1));
        r.runs = 20;
        r.wins = winsOutOf20[i];
        r.losses[0] = 20 - r.wins;
        rows.push_back(r);
    }
    return rows;
}

// With 20 runs each win is worth 5 points, so the limits fall on whole wins: 95% is 19, 40% is 8
// and a 15-point step is 3. Only a level harder than the one after it breaks the step rule; a fall
// from 19 wins to 8 passes.
TEST(BotDifficulty, CurveRules) {
    struct Case {
        std::vector<int> wins;  // of 20 runs, per level
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {{20, 18, 16, 14, 12, 10, 8}, {}},
        // 95% is enough for level 1, 40% for the others, 15 points is the largest step.
        {{19, 8, 11}, {}},
        {{18, 17}, {"level 1: won 90% of runs, below 95%"}},
        {{20, 7}, {"level 2: won 35% of runs, below 40%"}},
        {{20, 10, 14}, {"level 2: won 50% of runs, 20 points below level 3 after it (at most 15)"}},
        // Exactly 15 points below the next is still allowed.
        {{17, 20}, {"level 1: won 85% of runs, below 95%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.wins));
        // The whole list is compared, so a curve that breaks one rule must not report a second one
        // as well.
        EXPECT_EQ(crewrun::CurveRuleFailures(Curve(c.wins)), c.failures);
    }
}

TEST(BotDifficulty, ReportReadsBackAndRefusesWhatDoesNotAddUp) {
    const auto rows = Curve({20, 13});
    std::vector<LevelDifficulty> back;
    std::string error;
    ASSERT_TRUE(crewrun::ReadDifficultyJson(crewrun::DifficultyJson(rows), back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].wins, 13);
    EXPECT_EQ(back[1].losses[0], 7);

    nlohmann::json bad = crewrun::DifficultyJson(rows);
    // Replaces the 7 losses Curve put in the first slot; 13 + 6 is 19, one short of the 20 runs.
    bad[1]["losses"]["gate"] = 6;
    EXPECT_FALSE(crewrun::ReadDifficultyJson(bad, back, error));
    EXPECT_EQ(error, "/1: 20 runs, 13 wins and 6 losses do not add up");
    // Starts again from a good report, so the missing rate is the only reason left to refuse it.
    bad = crewrun::DifficultyJson(rows);
    bad[0].erase("winRate");
    EXPECT_FALSE(crewrun::ReadDifficultyJson(bad, back, error));
    EXPECT_EQ(error, "/0/winRate: expected a rate from 0 to 1");
}

TEST(BotDifficulty, PlotHasABarPerLevelAndTheFloor) {
    // The levels are won at 100%, 75% and 30%, so just the last lies under the 40% floor. The
    // angle brackets in the title show that text is escaped for XML.
    const std::string svg = crewrun::DifficultySvg(Curve({20, 15, 6}), "casual <20 runs>");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("casual &lt;20 runs&gt;"), std::string::npos);
    EXPECT_NE(svg.find("floor 40%"), std::string::npos);
    size_t bars = 0;
    // Counts by the literal prefix, so a rect that begins with another attribute is left out;
    // putting a different attribute first in the bars would break the count.
    for (size_t at = svg.find("<rect x="); at != std::string::npos;
         at = svg.find("<rect x=", at + 1))
        ++bars;
    EXPECT_EQ(bars, 3u + 1u);  // one per level and the legend's swatch
    EXPECT_NE(svg.find("fill=\"#c0392b\"/>"), std::string::npos) << "the 30% level stands out";
}

// A crew with an absurd steering range is planned within a bounded range, quickly, and
// never with a NaN.
TEST(BotPlan, HugeOrOddSteeringRangesStayBounded) {
    // 3.4e38 is just below the largest float, so doubling it gives infinity. A NaN compares false
    // with everything and can slip through a plain clamp, and a negative range turns its own
    // limits around.
    for (const float range : {1e5f, 3.4e38f, std::nanf(""), -5.0f}) {
        SCOPED_TRACE(range);
        crewrun::BotLayout layout;
        layout.maxOffsetX = range;
        layout.trackLength = 100.0f;
        layout.areas.push_back({crewrun::BotLayout::Kind::Obstacle, 0.4f, 0.5f, -1.0f, 1.0f});
        const crewrun::BotPlan plan = crewrun::PlanRun(layout, crewrun::BotMode::Win);
        ASSERT_EQ(plan.offsets.size(), size_t(crewrun::BotPlan::kSamples) + 1);
        for (float v : plan.offsets) {
            // ASSERT ends the test at the first bad offset, where EXPECT could report one failure
            // per sample.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), crewrun::kMaxPlanRange);
        }
    }
}

// The plan begins at 0.5 of the track with the crew at offset 1.5. The pool starts at 0.6 and lies
// between -2 and -1, which leaves 10 of the 100 units to start crossing over.
TEST(BotPlan, APlanMadeDuringTheRunHoldsItsStartUntilThen) {
    crewrun::BotLayout layout;
    layout.maxOffsetX = 2.0f;
    layout.trackLength = 100.0f;
    layout.areas.push_back({crewrun::BotLayout::Kind::ColorPool, 0.6f, 0.7f, -2.0f, -1.0f});
    const auto plan =
        crewrun::PlanRun(layout, crewrun::BotMode::Win, 1.3f, crewrun::PlanStart{0.5f, 1.5f});
    EXPECT_NEAR(plan.At(0.2f), 1.5f, 0.06f);
    EXPECT_NEAR(plan.At(0.5f), 1.5f, 0.06f);
    EXPECT_LT(plan.At(0.65f), -0.5f) << "still reaches the pool on the other side";
}

// The level set is read by the game's loader: a damaged one is named by file and pointer.
TEST(BotLevelSet, DamagedSetsAreNamedByFileAndPointer) {
    struct Case {
        const char* set;
        const char* message;
    };
    // The sets fail at different stages: a value of the wrong type, a name without a scene file,
    // an empty list and JSON that breaks off. The last has no parsed document to point into, so
    // just the file is expected.
    const Case cases[] = {
        {R"({"type": "LevelSetScene", "fields": {"levelScenes": [{"sceneName": 5}]}})",
         "settings/LevelSet.json: /fields/levelScenes/0/sceneName"},
        {R"({"type": "LevelSetScene", "fields": {"levelScenes": [{"sceneName": "Nope"}]}})",
         "settings/LevelSet.json: /fields/levelScenes/0/sceneName: no scene file scenes/Nope.json"},
        {R"({"type": "LevelSetScene", "fields": {"levelScenes": []}})",
         "settings/LevelSet.json: /fields/levelScenes: lists no level scenes"},
        {R"({"type": "LevelSetScene", "fields": {"levelScenes": [)", "settings/LevelSet.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A new folder for each case holds nothing but the set, so no scene file can exist for
        // "Nope".
        TempFolder dir;
        dir.Write("settings/LevelSet.json", c.set);
        std::vector<std::string> names;
        std::string error;
        EXPECT_FALSE(crewrun::ReadLevelSet(dir.Path(), names, error));
        // Searching backwards from position 0 is a prefix test, so the message may go on with
        // further detail.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(error.find("internal error"), std::string::npos) << error;
    }
    // A good set has to load too, or a reader that refuses everything would pass the cases above.
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(crewrun::ReadLevelSet(crewtest::SourceDir() + "/assets", names, error)) << error;
    EXPECT_EQ(names.front(), "Level01");
}

}  // namespace
