// Frame-loop costs: per-component update dispatch and sequence resumption.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/TypeBuilder.h"
#include "platform/testing/World.h"

namespace {

std::atomic<size_t> gAllocations{0};

}  // namespace

// Counting replacement of the global allocator; malloc/free underneath by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench_core {

class Updater : public platform::Component {
    PLATFORM_OBJECT(Updater, platform::Component)
    float value = 0.0f;

protected:
    void OnUpdate() override { value += 1.0f; }
};

class Waiter : public platform::Component {
    PLATFORM_OBJECT(Waiter, platform::Component)
    int resumes = 0;
    platform::Sequence Loop() {
        for (;;) {
            ++resumes;
            co_await platform::WaitSeconds{0.0f};
        }
    }
};

void Updater::Reflect(platform::Reflector<Updater>&) {}
void Waiter::Reflect(platform::Reflector<Waiter>&) {}

}  // namespace bench_core

PLATFORM_REGISTER_TYPE(bench_core::Updater)
PLATFORM_REGISTER_TYPE(bench_core::Waiter)

namespace {

using platform::testing::World;

void ComponentUpdate(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i)
        world.Add<bench_core::Updater>("u");
    world.Step(2);
    for (auto _ : state)
        world.Step(1);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ComponentUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SequenceResume(benchmark::State& state) {
    World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = world.Add<bench_core::Waiter>("w");
        w.StartSequence(w.Loop());
    }
    world.Step(2);
    const size_t before = gAllocations.load();
    for (auto _ : state)
        world.Step(1);
    const double resumes = double(n) * double(state.iterations());
    state.counters["ns_per_resume"] =
        benchmark::Counter(resumes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_wait"] = double(gAllocations.load() - before) / resumes;
}
BENCHMARK(SequenceResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
