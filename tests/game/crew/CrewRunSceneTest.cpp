/*
 * Plays the same small level twice without a screen, once steered past the wall and once into it,
 * and judges each run by the trace it left and the crew still in the world. The whole run happens
 * in SceneRun's constructor, so a test only builds one and then reads its results. The trace sink
 * is static, so it serves one SceneRun at a time, from construction to destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "game/objects/tint/Colorize.h"
#include "platform/data/AssetCache.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerScriptPlayer.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

namespace {

using Korvane::CrewController;
using Korvane::PathFollower;

// The small level of tests/data run headless as `crewrun sim` runs it: the scene loaded from
// its file with the project's assets, the pointer script fed in before each frame.
struct SceneRun {
    platform::testing::World world{platform::testing::WorldOptions{1.0 / 60.0, 1, 0.02f}};
    std::vector<std::string> trace;
    CrewController* crew = nullptr;

    explicit SceneRun(const std::string& input, double seconds) {
        // Set before the load, so that lines written while the scene starts are kept too. The
        // lambda holds this, so a SceneRun must not be copied or moved while the sink is set.
        platform::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
        world.GetEngine().System<platform::AssetCache>().Root("assets");
        // googletest's ASSERT macros cannot be used in a constructor, so a failed load is only
        // recorded here and the run goes on; the tests then stop on a null crew.
        EXPECT_NE(platform::SceneManager::Get().LoadScene("tests/data/scenes/crew_run.json"),
                  nullptr);
        platform::PointerScript script;
        std::string error;
        EXPECT_TRUE(platform::PointerScript::LoadFile(input, 1080, 1920, script, error)) << error;
        platform::PointerScriptPlayer player(std::move(script));
        crew = world.GetEngine().FindFirst<CrewController>();
        const int frames = int(seconds * 60.0);
        for (int k = 1; k <= frames; ++k) {
            // The time is computed from k instead of summed, so rounding does not build up. Ten
            // seconds give 600 frames, the first fed at 1/60 s and the last at 10 s.
            player.Advance(double(k) / 60.0);
            world.Step();
        }
    }
    ~SceneRun() { platform::Trace::SetSink({}); }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& l : trace) {
            if (l.find("\"kind\":\"event\"") == std::string::npos) continue;
            // 8 is the length of the searched text including the quote that opens the value, so n
            // is where the name itself starts. This relies on each event line carrying a name
            // field.
            const size_t n = l.find("\"name\":\"") + 8;
            out.push_back(l.substr(n, l.find('"', n) - n));
        }
        return out;
    }
    std::vector<std::string> Records(std::string_view kind) const {
        std::vector<std::string> out;
        // The closing quote belongs to the key, so asking for crew does not match a kind that
        // merely starts with it.
        const std::string key = std::string("\"kind\":\"").append(kind).append("\"");
        for (const std::string& l : trace)
            if (l.find(key) != std::string::npos) out.push_back(l);
        return out;
    }
};

TEST(CrewRunScene, SteeringClearOfTheWallTheTintedCrewReachesTheEnd) {
    SceneRun run("tests/data/inputs/crew_win.json", 10.0);
    ASSERT_NE(run.crew, nullptr);
    EXPECT_EQ(run.Events(), (std::vector<std::string>{"StartLevel", "EndLevel"}));
    const auto records = run.Records("crew");
    ASSERT_GE(records.size(), 6u);  // once a second over a run of about six seconds
    EXPECT_NE(records.front().find("\"followers\":10,\"tinted\":0"), std::string::npos);
    // The waiting character joined on the way...
    bool joined = false;
    for (const std::string& r : records)
        joined |= r.find("\"followers\":11,\"tinted\":10") != std::string::npos;
    EXPECT_TRUE(joined);
    // ...and, never tinted, was stopped at the gate: only tinted followers reach the end.
    const std::string& last = records.back();
    EXPECT_NE(last.find("\"followers\":10,\"tinted\":10,\"end\":\"EndLevel\""), std::string::npos)
        << last;
    EXPECT_EQ(run.crew->getCrewSize(), 10);
    EXPECT_EQ(run.crew->getColoredGuys(), 10);
    platform::SceneObject* waiting = nullptr;
    std::vector<PathFollower*> all;
    run.world.GetEngine().FindAll(all, true);
    for (PathFollower* f : all) {
        if (f->Owner().Name() != "Waiting") continue;
        waiting = &f->Owner();
        EXPECT_FALSE(f->moving);
        EXPECT_FALSE(f->colorManager->tinted);
        EXPECT_EQ(f->Owner().Parent(), run.crew->Owner().Parent());  // next to the crew
    }
    // Without this check the loop would also pass when no follower is called Waiting.
    EXPECT_NE(waiting, nullptr);
    EXPECT_EQ(run.world.Log().Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(run.world.Log().Count(platform::LogLevel::Warning), 0u);
}

TEST(CrewRunScene, SteeringIntoTheWallLosesTheWholeCrew) {
    SceneRun run("tests/data/inputs/crew_lose.json", 10.0);
    ASSERT_NE(run.crew, nullptr);
    EXPECT_EQ(run.Events(), (std::vector<std::string>{"StartLevel", "GameOver"}));
    const auto records = run.Records("crew");
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records.back().find("\"followers\":0,\"tinted\":0,\"end\":\"GameOver\""),
              std::string::npos)
        << records.back();
    EXPECT_EQ(run.crew->getCrewSize(), 0);
    // The run is lost before the end of the track, where progress is 1.
    EXPECT_LT(run.crew->progress, 1.0f);
    EXPECT_EQ(run.world.Log().Count(platform::LogLevel::Error), 0u);
}

}  // namespace
