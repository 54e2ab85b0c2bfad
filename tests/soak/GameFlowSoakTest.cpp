// The game as a player meets it, again and again in one process: the start-up scene, then
// every level of the set played to lose (its lost screen, a retry; the crashing autopilot
// now and then wins anyway) and then won (its complete screen, the next level), the set
// wrapping round. Counts of live objects, components,
// tweens, sequences, listeners and heap bytes after each level must not grow from one pass
// through the set to the next. CREW_SOAK_RUNS sets the number of level runs (two a level
// each pass); the default plays one pass, which checks the flow but compares nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SoakCounts.h"
#include "app/crewrun/BotPilot.h"
#include "platform/data/AssetCache.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"
#include "support/SourceDir.h"

namespace {

using namespace platform;
using crewrun::BotMode;
using crewrun::BotPilot;

int Runs(int fallback) {
    const char* text = std::getenv("CREW_SOAK_RUNS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

TEST(Soak, TheGameFlowStaysFlatOverManyLevels) {
    const std::string assets = crewtest::SourceDir() + "/assets";
    std::vector<std::string> levels;
    std::string error;
    ASSERT_TRUE(crewrun::ReadLevelSet(assets, levels, error)) << error;
    const int perPass = int(levels.size()) * 2;
    const int runs = Runs(perPass);

    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    Random::Seed(1);
    const int width = 540, height = 960;
    Screen::SetSize(width, height);
    engine->System<AssetCache>().Root(assets);

    // Lose a level, then win it: each pilot plays one level and presses its continue button.
    std::unique_ptr<BotPilot> pilot;
    int played = 0;
    auto nextPilot = [&] {
        const BotMode mode = played % 2 == 0 ? BotMode::Crash : BotMode::Win;
        pilot = std::make_unique<BotPilot>(assets, levels, mode, width, height,
                                           &crewrun::FindContinueButton);
    };
    nextPilot();
    // When a level scene comes up after the pilot's level ended, the next pilot takes over
    // from that record on (the retry after a loss, the next level after a win).
    std::optional<crewrun::BotResult> ended;
    Trace::SetSink([&](std::string_view line) {
        if (!pilot->Results().empty() && pilot->LastContinue() >= 0.0 &&
            line.find(R"("kind":"scene")") != std::string_view::npos &&
            line.find(R"("phase":"loaded")") != std::string_view::npos) {
            ended = pilot->Results().front();
            ++played;
            nextPilot();
        }
        pilot->Record(line);
    });
    ASSERT_NE(SceneManager::Get().LoadScene("Start"), nullptr) << SceneManager::Get().LastError();

    std::map<std::pair<std::string, bool>, soak::Counts> base;
    const double dt = 1.0 / 60.0;
    double levelSince = 0.0;
    int checked = 0;
    int outcomes[2] = {0, 0};  // won, lost
    for (int64_t k = 1; played < runs; ++k) {
        const double now = double(k) * dt;
        pilot->Frame(now);
        clock = now;
        engine->Frame(dt);
        ASSERT_TRUE(pilot->Ok()) << pilot->Error();
        ASSERT_LT(now - levelSince, 120.0) << "no level ended in two minutes of game time";
        if (!ended) continue;
        const crewrun::BotResult result = *ended;
        ended.reset();
        levelSince = now;
        // Crash and win take turns, starting with a crash; the winning pilot always wins, the
        // crashing one mostly loses (a few followers may still make it through).
        if (played % 2 == 0) {
            ASSERT_TRUE(result.won) << "run " << played << ": " << result.scene;
        }
        ++outcomes[result.won ? 0 : 1];
        const soak::Counts counts = soak::Measure(*engine);
        // The first pass fills caches and pools; the second is each level's base.
        if (played <= perPass) continue;
        auto [was, fresh] = base.try_emplace(std::make_pair(result.scene, result.won), counts);
        if (fresh) continue;
        SCOPED_TRACE("run " + std::to_string(played) + " (" + result.scene +
                     (result.won ? ", won" : ", lost") + "): " + soak::Describe(counts) +
                     "; on its second pass: " + soak::Describe(was->second));
        soak::ExpectFlat(counts, was->second);
        ++checked;
        if (HasFailure()) break;
    }
    Trace::SetSink({});
    engine->AppQuit();
    EXPECT_GT(outcomes[1], 0) << "no level was lost";
    std::printf(
        "soak: %d level runs of the game flow (%d won, %d lost), %d compared with their "
        "second pass\n",
        played, outcomes[0], outcomes[1], checked);
}

}  // namespace
