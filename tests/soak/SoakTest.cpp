// Plays levels again and again, headless, and checks that nothing builds up from run to run:
// live objects, components, tweens, sequences, listeners and heap bytes. CREW_SOAK_RUNS sets
// the number of level runs (scripts/soak runs hundreds under the sanitizers).
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/data/AssetCache.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/core/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "platform/tween/TweenSystem.h"
#include "support/SourceDir.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships no header for it): bytes now allocated.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace platform;

size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Counts {
    size_t objects = 0, components = 0, tweens = 0, sequences = 0, listeners = 0, heap = 0;
};

void CountComponents(const SceneObject& o, size_t& n) {
    n += o.ComponentCount();
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CountComponents(o.Child(i), n);
}

Counts Measure(Engine& engine) {
    Counts c;
    c.objects = Object::LiveCount();
    for (size_t s = 0; s < engine.SceneCount(); ++s) {
        const Scene& scene = engine.SceneAt(s);
        for (size_t r = 0; r < scene.RootCount(); ++r)
            CountComponents(scene.Root(r), c.components);
    }
    c.tweens = TweenSystem::Get().ActiveCount();
    c.sequences = engine.RunningSequenceCount();
    c.listeners = SceneManager::Get().sceneLoaded.Count();
    c.heap = HeapBytes();
    return c;
}

std::string Describe(const Counts& c) {
    return "objects " + std::to_string(c.objects) + ", components " + std::to_string(c.components) +
           ", tweens " + std::to_string(c.tweens) + ", sequences " + std::to_string(c.sequences) +
           ", listeners " + std::to_string(c.listeners) + ", heap " + std::to_string(c.heap);
}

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
        ASSERT_EQ(now.objects, was.objects);
        ASSERT_EQ(now.components, was.components);
        // Objects kept across loads may be mid-tween or between two: one either way.
        ASSERT_LE(now.tweens, was.tweens + 1);
        ASSERT_EQ(now.sequences, was.sequences);
        ASSERT_EQ(now.listeners, was.listeners);
        // Allocator slack may move a little; a leak grows with every run.
        ASSERT_LE(now.heap, was.heap + was.heap / 100 + 256 * 1024);
    }
    std::printf("soak: %d level runs; at the start: %s\n", runs, Describe(start).c_str());
    for (const auto& [name, c] : first)
        std::printf("soak: %s after its run in the second round: %s\n", name.c_str(),
                    Describe(c).c_str());
    std::printf("soak: heap peak after a run %zu\n", heapPeak);
}

}  // namespace
