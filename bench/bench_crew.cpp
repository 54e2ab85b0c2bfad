// One physics step of a running crew on the curved track of the crew_run level: the crew's
// progress and steering, every follower's track query, neighbour push and two probes, a
// side offset's three rays per follower, the trigger contacts of the crowd, all together.
// Counters: allocations per step (goal 0), followers, and how many colliders a follower's
// sphere reaches at the end.

#include <benchmark/benchmark.h>

#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "support/AllocCounter.h"
#include "tests/game/crew/CrewWorld.h"

namespace {

void Step(benchmark::State& state, bool snapshot) {
    crewtest::Options o;
    o.guys = int(state.range(0));
    o.trace = false;
    o.sideOffset = true;
    o.controlPoints = crewtest::CurvedTrack();
    o.length = 60.0f;
    o.speed = 20.0f;  // slow enough that the track lasts the whole measurement
    crewtest::CrewWorld w(o);
    w.crew->Neighbours().snapshot = snapshot;
    w.world.Step();
    w.crew->StartLevel();
    // A drag in progress, so steering increments flow each step.
    platform::Input::PushPointer(platform::PointerAction::Down, {540.0f, 900.0f});
    w.world.Step(100);  // the crowd settles, buffers reach their size
    size_t allocations = 0;
    int64_t steps = 0;
    float x = 540.0f;
    for (auto _ : state) {
        x = x > 700.0f ? 400.0f : x + 1.0f;
        platform::Input::PushPointer(platform::PointerAction::Move, {x, 900.0f});
        platform::testing::AllocCounter counter;
        w.world.Step();
        allocations += counter.Count();
        ++steps;
    }
    // How crowded the neighbour queries are: the spread radius at the centre, 1.5.
    const int32_t mask = platform::LayerMask::GetMask({"Guy", "Obstacle"});
    double neighbours = 0.0;
    for (const auto& g : w.crew->GetGuys())
        neighbours += double(
            platform::Physics::OverlapSphere(g->GetTransform().Position(), 1.5f, mask).size());
    state.counters["neighbours"] = neighbours / double(w.crew->getCrewSize());
    state.counters["allocs/step"] = double(allocations) / double(steps);
    state.counters["followers"] = double(w.crew->getCrewSize());
    state.counters["progress"] = double(w.crew->progress);
}
void CrewStep(benchmark::State& state) {
    Step(state, true);
}
BENCHMARK(CrewStep)->Arg(30)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with one physics query per follower for its push, the way to compare with.
void CrewStepByQuery(benchmark::State& state) {
    Step(state, false);
}
BENCHMARK(CrewStepByQuery)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

// The followers' push sums alone, on the packed crowd a running crew forms: every follower's
// sphere at the centre radius, from the crew's snapshot (range(1) 1) or from one physics
// query per follower (0). Nothing moves in between, so the snapshot is packed once.
void CrewPush(benchmark::State& state) {
    crewtest::Options o;
    o.guys = int(state.range(0));
    o.trace = false;
    o.controlPoints = crewtest::CurvedTrack();
    o.length = 60.0f;
    o.speed = 20.0f;
    crewtest::CrewWorld w(o);
    Korvane::CrewNeighbours& n = w.crew->Neighbours();
    // The crowd forms the same way whichever way is measured.
    n.snapshot = false;
    w.world.Step();
    w.crew->StartLevel();
    w.world.Step(150);
    n.snapshot = state.range(1) != 0;
    const int32_t mask = platform::LayerMask::GetMask({"Guy", "Obstacle"});
    int64_t pairs = 0;
    for (auto _ : state) {
        for (const auto& g : w.crew->GetGuys()) {
            platform::Vector3 push;
            pairs +=
                n.Sum(*w.crew, g->GetTransform().Position(), 1.5f, mask, &g->guy->Owner(), push);
            benchmark::DoNotOptimize(push);
        }
    }
    state.counters["neighbours"] =
        double(pairs) / double(state.iterations()) / double(w.crew->getCrewSize());
}
BENCHMARK(CrewPush)->Args({1000, 1})->Args({1000, 0})->Args({3000, 1})->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
