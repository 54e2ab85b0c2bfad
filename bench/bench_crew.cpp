// One physics step of a running crew on the curved track of the crew_run level: the crew's
// progress and steering, every follower's track query, neighbour overlap and two probes, a
// side offset's three rays per follower, the trigger contacts of the crowd, all together.
// Counters: allocations per step (goal 0) and followers.

#include <benchmark/benchmark.h>

#include "tests/game/crew/CrewWorld.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "support/AllocCounter.h"

namespace {

void CrewStep(benchmark::State& state) {
    crewtest::Options o;
    o.guys = int(state.range(0));
    o.trace = false;
    o.sideOffset = true;
    o.controlPoints = crewtest::CurvedTrack();
    o.length = 60.0f;
    o.speed = 20.0f;  // slow enough that the track lasts the whole measurement
    crewtest::CrewWorld w(o);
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
BENCHMARK(CrewStep)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
