/*
 * Measures two object-heavy game systems in a headless world: spawning from a pool and stepping a
 * flock of boids. Both warm up first, then count allocations around the measured call alone and
 * report the average per iteration.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "game/objects/FlockBoid.h"
#include "game/objects/FlockManager.h"
#include "game/objects/PoolManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/testing/World.h"
#include "support/AllocCounter.h"

namespace {

using namespace platform;

// Recycling spawns from a full pool of 64: the steady state of a level spawning props.
void BM_PoolSpawnRecycles(benchmark::State& state) {
    testing::World world;
    // The pool configuration holds only a raw pointer to this prefab, so it must stay alive for
    // the whole run.
    auto prefab = std::make_unique<SceneObject>("Prop");
    SceneObject& o = world.Create("Pools");
    // The object stays inactive while the pool is configured, so the manager turns on with its
    // list already filled.
    o.SetActive(false);
    auto& pools = o.AddComponent<Korvane::PoolManager>();
    Korvane::PoolableObject config;
    config.tag = "Prop";
    config.prefab = prefab.get();
    config.size = int32_t(state.range(0));
    pools.objects = {config};
    o.SetActive(true);
    world.Step(1);
    const Vector3 at(1, 2, 3);
    size_t allocations = 0;
    for (auto _ : state) {
        testing::AllocCounter counter;
        benchmark::DoNotOptimize(pools.SpawnFromPool("Prop", at, Quaternion::Identity()));
        allocations += counter.Count();
    }
    state.counters["allocs_per_spawn"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PoolSpawnRecycles)->Arg(64);

// A frame of a homing swarm on the scaled 2D world (canvas pixels).
void BM_FlockFrame(benchmark::State& state) {
    testing::World world;
    // At 100 units per meter the boid's radius of 8 is 0.08 m to the physics; without gravity only
    // the flock's own steering moves the swarm.
    Physics2D::UnitsPerMeter(100.0f);
    Physics2D::Gravity({0, 0});
    auto boid = std::make_unique<SceneObject>("Boid");
    auto& c = boid->AddComponent<CircleCollider2D>();
    c.radius = 8.0f;
    c.isTrigger = true;
    boid->AddComponent<FlockBoid>();
    SceneObject& start = world.Create("Start");
    // An end point far away: the swarm keeps homing for the whole run.
    SceneObject& end = world.Create("End");
    end.GetTransform().Position({50000, 0, 0});
    auto& flock = world.Add<FlockManager>("Flock");
    flock.StartPoint = &start;
    flock.EndPoint = &end;
    flock.Boid = boid.get();
    flock.BoidCount = int32_t(state.range(0));
    // Called by hand once both end points, the prefab and the count are set.
    flock.SpawnBoids();
    // Lets the swarm get going, so the spawn and its first frames stay out of the figures.
    world.Step(90);
    size_t allocations = 0;
    for (auto _ : state) {
        testing::AllocCounter counter;
        world.Step(1);
        allocations += counter.Count();
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_FlockFrame)->Arg(25)->Arg(250);

}  // namespace

BENCHMARK_MAIN();
