/*
 * Measures two costs of the tween system with 64,000 float tweens: the time per tween of stepping
 * a world where they all run, and the time and allocations of starting them once a warm-up has
 * filled the pool. Both benchmarks build a Scene, whose tweens read and write its float array
 * through raw pointers.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/testing/World.h"
#include "platform/tween/Tweens.h"
#include "support/AllocCounter.h"

namespace {

using namespace platform;

constexpr int kTweens = 64000;

// Tweens of floats owned by `objects` scene objects (kTweens / objects floats each).
struct Scene {
    explicit Scene(int objects) : values(kTweens, 0.0f) {
        for (int i = 0; i < objects; ++i)
            targets.push_back(&world.Create("o").GetTransform());
    }
    Tween Start(int i, float duration) {
        // The tween's callbacks keep this pointer, so values must not be resized once tweens have
        // started. Targets are shared round robin: with 1000 objects, tweens 0 and 1000 both
        // belong to object 0, 64 to each object.
        float* v = &values[size_t(i)];
        return Tweens::To(
            targets[size_t(i) % targets.size()], [v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
            duration);
    }
    testing::World world;
    std::vector<Transform*> targets;
    std::vector<float> values;
};

void BM_RunningFloatTweens(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    // The huge duration keeps tweens from finishing mid-run, so each iteration does the same work.
    for (int i = 0; i < kTweens; ++i)
        scene.Start(i, 1e6f);
    scene.world.Step(2);
    for (auto _ : state) {
        scene.world.Step(1);
        benchmark::DoNotOptimize(scene.values.data());
    }
    state.counters["tweens"] = double(Tweens::ActiveCount());
    // An inverted rate is time divided by count: 100 iterations update 6.4 million tweens, so
    // 0.064 s reads as 10 ns.
    state.counters["per_tween"] =
        benchmark::Counter(double(kTweens) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Targets spread over 1,000 objects, and the worst case of one object per tween.
BENCHMARK(BM_RunningFloatTweens)->Arg(1000)->Arg(kTweens)->Unit(benchmark::kMillisecond);

void BM_StartTweenWarm(benchmark::State& state) {
    Scene scene(1000);
    int completions = 0;
    int* c = &completions;
    // Warm-up: the pool reaches its high-water mark once.
    for (int i = 0; i < kTweens; ++i)
        scene.Start(i, 1.0f);
    Tweens::KillAll();
    size_t allocations = 0;
    size_t starts = 0;
    for (auto _ : state) {
        platform::testing::AllocCounter counter;
        for (int i = 0; i < kTweens; ++i) {
            scene.Start(i, 1.0f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetDelay(0.5f)
                .OnComplete([c] { ++*c; });
        }
        allocations += counter.Count();
        starts += kTweens;
        // Untimed, and after the counter is read, so clearing costs nothing in the results;
        // without it each iteration would add 64,000 more live tweens.
        state.PauseTiming();
        Tweens::KillAll();
        state.ResumeTiming();
    }
    state.counters["allocs_per_start"] = double(allocations) / double(starts);
    state.counters["per_start"] = benchmark::Counter(
        double(starts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartTweenWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
