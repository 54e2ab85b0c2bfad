// Frame-loop costs: per-component update dispatch and sequence resumption.
#include <benchmark/benchmark.h>

#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/testing/World.h"
#include "platform/ui/RectTransform.h"
#include "support/AllocCounter.h"

namespace bench_core {

class Updater : public platform::Component {
    PLATFORM_OBJECT(Updater, platform::Component)
    float value = 0.0f;

protected:
    // One addition per call, so the measured time is nearly all dispatch.
    void OnUpdate() override { value += 1.0f; }
};

// What every game hook does: read the frame's time and the pointer.
class ServiceUser : public platform::Component {
    PLATFORM_OBJECT(ServiceUser, platform::Component)
    float travelled = 0.0f;
    int presses = 0;

protected:
    void OnUpdate() override {
        travelled += platform::Time::DeltaTime();
        if (platform::Input::PointerPressed()) ++presses;
    }
};

class Waiter : public platform::Component {
    PLATFORM_OBJECT(Waiter, platform::Component)
    int resumes = 0;
    // The loop never ends, so one start serves the whole run. SequenceResume counts one resumption
    // per object and step, which rests on a zero-second wait coming back on the next step.
    platform::Sequence Loop() {
        for (;;) {
            ++resumes;
            co_await platform::WaitSeconds{0.0f};
        }
    }
};

void Updater::Reflect(platform::Reflector<Updater>&) {}
void Waiter::Reflect(platform::Reflector<Waiter>&) {}
void ServiceUser::Reflect(platform::Reflector<ServiceUser>&) {}

}  // namespace bench_core

PLATFORM_REGISTER_TYPE(bench_core::Updater)
PLATFORM_REGISTER_TYPE(bench_core::Waiter)
PLATFORM_REGISTER_TYPE(bench_core::ServiceUser)

namespace {

using platform::testing::World;

// One frame of n objects each with a `Hooked` component.
template <class Hooked>
void HookLoop(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i)
        world.Add<Hooked>("h");
    // Start-up work of the new components falls into these untimed steps.
    world.Step(2);
    for (auto _ : state)
        world.Step(1);
    // A rate turned upside down: elapsed seconds divided by components updated. With n = 1000 and
    // 10 iterations taking 50 us in total, 50e-6 / 10000 = 5e-9, which the console prints as 5n.
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void ComponentUpdate(benchmark::State& state) {
    HookLoop<bench_core::Updater>(state);
}
void ComponentServices(benchmark::State& state) {
    HookLoop<bench_core::ServiceUser>(state);
}
BENCHMARK(ComponentUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComponentServices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SequenceResume(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = world.Add<bench_core::Waiter>("w");
        // The component both runs the sequence and holds the counter it increments, so it has to
        // outlive the loop; the world keeps it until the function ends.
        w.StartSequence(w.Loop());
    }
    world.Step(2);
    // Made after the warm-up steps, so allocations for creating the objects and starting their
    // sequences are left out.
    platform::testing::AllocCounter counter;
    for (auto _ : state)
        world.Step(1);
    const double resumes = double(n) * double(state.iterations());
    state.counters["ns_per_resume"] =
        benchmark::Counter(resumes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Averaged over single waits, not frames: one allocation in every wait would read 1, whatever
    // n is.
    state.counters["allocs_per_wait"] = double(counter.Count()) / resumes;
}
BENCHMARK(SequenceResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Rect transforms ask after their object's canvas as they turn on: linear in their number.
void ManyComponentsOnOneObject(benchmark::State& state) {
    const int n = int(state.range(0));
    // The world is built and destroyed inside the timed body, so setup and teardown count along
    // with the added components.
    for (auto _ : state) {
        World world;
        platform::SceneObject& o = world.Create("Many");
        for (int i = 0; i < n; ++i)
            o.AddComponent<platform::RectTransform>();
    }
    state.SetComplexityN(n);
}
// The fitted complexity shows a slip from linear: from 5000 to 20000 components linear work takes
// about 4 times as long, quadratic work about 16 times.
BENCHMARK(ManyComponentsOnOneObject)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A scene of many roots unloaded at once.
void UnloadManyRoots(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Building the roots is kept off the clock. The timer runs again from the unload to the
        // end of the body, so destroying the by then unloaded world is timed too.
        state.PauseTiming();
        World world;
        for (int i = 0; i < n; ++i)
            world.Create("r");
        state.ResumeTiming();
        world.GetEngine().UnloadScene(world.GetEngine().ActiveScene());
    }
    state.SetComplexityN(n);
}
BENCHMARK(UnloadManyRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
