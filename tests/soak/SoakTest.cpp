// Plays levels again and again, headless, and checks that nothing builds up from run to run:
// live objects, components, tweens, sequences, listeners and heap bytes. CREW_SOAK_RUNS sets
// the number of level runs (scripts/soak runs hundreds under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SoakCounts.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/AssetCache.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "platform/tween/TweenSystem.h"
#include "support/SourceDir.h"

namespace {

using namespace platform;
using soak::Counts;
using soak::Describe;
using soak::Measure;

int Runs() {
    const char* text = std::getenv("CREW_SOAK_RUNS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 15;
}

using crewtest::SourceDir;

// Each run loads a level (replacing the one before), plays three seconds with a few taps
// and unloads it. From the second round on, each level must leave the same counts each time.
TEST(Soak, CountsStayFlatOverManyRuns) {
    platform::testing::World world;
    Engine& engine = world.GetEngine();
    engine.System<AssetCache>().Root(SourceDir() + "/assets");
    SceneManager& scenes = SceneManager::Get();
    const std::vector<std::string> levels = {SourceDir() + "/tests/data/scenes/crew_run.json",
                                             "Showcase", "KUIDemo"};
    const int runs = Runs();
    const Counts start = Measure(engine);
    std::map<std::string, Counts> first;
    size_t heapPeak = 0;
    for (int run = 0; run < runs; ++run) {
        const std::string& name = levels[size_t(run) % levels.size()];
        ASSERT_NE(scenes.LoadScene(name), nullptr) << name << ": " << scenes.LastError();
        for (int frame = 0; frame < 180; ++frame) {
            if (frame % 30 == 10) Input::PushPointer(PointerAction::Down, {540, 600});
            if (frame % 30 == 14) Input::PushPointer(PointerAction::Up, {540, 600});
            world.Step();
        }
        scenes.UnloadActiveSceneAsync();
        world.Step(2);
        const Counts now = Measure(engine);
        heapPeak = std::max(heapPeak, now.heap);
        // The first round fills caches (assets, pools) and leaves what levels keep across
        // loads: each level's base is its run in the second round.
        if (run < int(levels.size())) continue;
        auto [base, fresh] = first.try_emplace(name, now);
        if (fresh) continue;
        const Counts& was = base->second;
        SCOPED_TRACE("run " + std::to_string(run + 1) + " (" + name + "): " + Describe(now) +
                     "; after its run in the second round: " + Describe(was));
        soak::ExpectFlat(now, was);
        if (HasFailure()) return;
    }
    std::printf("soak: %d level runs; at the start: %s\n", runs, Describe(start).c_str());
    for (const auto& [name, c] : first)
        std::printf("soak: %s after its run in the second round: %s\n", name.c_str(),
                    Describe(c).c_str());
    std::printf("soak: heap peak after a run %zu\n", heapPeak);
}

}  // namespace
