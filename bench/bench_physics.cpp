// Crowd queries (see tests/support/CrowdScene.h): per step each of N followers asks one
// sphere overlap and five rays. Three ways of asking side by side:
// - layer: the physics layer's query path (Physics::OverlapSphere, Physics::Raycast);
// - bullet: plain Bullet calls on the layer's own Bullet world (bodies are compounds);
// - bullet_tuned: what a Bullet programmer would write by hand, a collision world of the
//   bare shapes with an optimised btDbvtBroadphase (BulletBaseline).
// Counters: allocs (per step, goal 0) and how the answers compare with the layer's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/physics/BulletBaseline.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ReferenceQueries.h"
#include "support/AllocCounter.h"
#include "support/CrowdScene.h"

namespace {

using namespace platform;
using platform::testing::CrowdScene;

class Crowd {
public:
    explicit Crowd(int n) : scene_(world_, n) {
        for (Collider* c : scene_.Colliders())
            tuned_.Add(*c);
        tuned_.Tidy();
        plain_.reserve(size_t(n));
    }

    PhysicsWorld& Physics() { return world_.GetEngine().System<PhysicsWorld>(); }

    // One physics step's worth of queries through the layer; returns a checksum.
    float LayerStep() {
        float sum = 0;
        for (const CrowdScene::Follower& f : scene_.Followers())
            sum += float(platform::Physics::OverlapSphere(f.position, CrowdScene::kOverlapRadius,
                                                          scene_.CrowdMask())
                             .size());
        RaycastHit hit;
        for (const CrowdScene::RayQuery& q : scene_.Rays()) {
            platform::Physics::Raycast(q.origin, q.direction, q.length, q.mask, hit);
            sum += hit.distance;
        }
        return sum;
    }

    // The same questions asked of the layer's own Bullet world.
    float BulletStep() {
        float sum = 0;
        PhysicsWorld& w = Physics();
        for (const CrowdScene::Follower& f : scene_.Followers()) {
            plain_.clear();
            sum += float(ReferenceQueries::OverlapSphere(w, f.position, CrowdScene::kOverlapRadius,
                                                         scene_.CrowdMask(), plain_));
        }
        RaycastHit hit;
        for (const CrowdScene::RayQuery& q : scene_.Rays()) {
            ReferenceQueries::Raycast(w, q.origin, q.direction, q.length, q.mask, hit);
            sum += hit.distance;
        }
        return sum;
    }

    // The same questions asked of the hand-made Bullet world.
    float TunedStep() {
        float sum = 0;
        for (const CrowdScene::Follower& f : scene_.Followers()) {
            plain_.clear();
            sum += float(tuned_.OverlapSphere(f.position, CrowdScene::kOverlapRadius,
                                              scene_.CrowdMask(), plain_));
        }
        RaycastHit hit;
        for (const CrowdScene::RayQuery& q : scene_.Rays()) {
            tuned_.Raycast(q.origin, q.direction, q.length, q.mask, hit);
            sum += hit.distance;
        }
        return sum;
    }

    // One physics step with every follower moved a little by code: sync, Bullet's step,
    // contacts, and the query index refit on the first query after it.
    void MoveAndStep(int frame) {
        scene_.Sway(frame);
        world_.StepFrame(world_.GetEngine().FixedDeltaTime());
        RaycastHit hit;
        platform::Physics::Raycast({0, 5, 0}, Vector3::Down(), 10, -1, hit);
    }

    // The layer agrees with the layer's Bullet world on every question (up to Bullet's own
    // tolerances)?
    bool CheckBullet(benchmark::State& state) {
        PhysicsWorld& w = Physics();
        int same = 0, tolerated = 0, different = 0, hits = 0, found = 0, distanceOnly = 0;
        auto count = [&](ReferenceQueries::Agreement a) {
            if (a == ReferenceQueries::Agreement::Same) ++same;
            if (a == ReferenceQueries::Agreement::WithinTolerance) ++tolerated;
            if (a == ReferenceQueries::Agreement::Different) ++different;
        };
        std::vector<Collider*> fast;
        for (const CrowdScene::Follower& f : scene_.Followers()) {
            const auto span = platform::Physics::OverlapSphere(
                f.position, CrowdScene::kOverlapRadius, scene_.CrowdMask());
            fast.assign(span.begin(), span.end());
            plain_.clear();
            ReferenceQueries::OverlapSphere(w, f.position, CrowdScene::kOverlapRadius,
                                            scene_.CrowdMask(), plain_);
            std::sort(fast.begin(), fast.end());
            std::sort(plain_.begin(), plain_.end());
            found += int(fast.size());
            count(ReferenceQueries::CompareOverlap(w, f.position, CrowdScene::kOverlapRadius,
                                                   scene_.CrowdMask(), fast, plain_));
        }
        for (const CrowdScene::RayQuery& q : scene_.Rays()) {
            RaycastHit a, b;
            hits += platform::Physics::Raycast(q.origin, q.direction, q.length, q.mask, a) ? 1 : 0;
            ReferenceQueries::Raycast(w, q.origin, q.direction, q.length, q.mask, b);
            const auto agreement =
                ReferenceQueries::CompareRay(w, q.origin, q.direction, q.length, q.mask, a, b);
            count(agreement);
            // Most tolerated answers name the same collider and differ only in distance.
            if (agreement == ReferenceQueries::Agreement::WithinTolerance &&
                a.collider == b.collider)
                ++distanceOnly;
        }
        state.counters["same"] = same;
        state.counters["tolerance"] = tolerated;
        state.counters["different"] = different;
        state.counters["distanceOnly"] = distanceOnly;
        state.counters["rayHits"] = hits;
        state.counters["overlapFound"] = found;
        return different == 0;
    }

    // The layer and the hand-made world name the same colliders for every question, apart
    // from Bullet's own slips?
    bool CheckTuned(benchmark::State& state) {
        const auto a = platform::testing::Compare(world_, scene_, tuned_);
        state.counters["sameSets"] = a.sameSets;
        state.counters["sameHits"] = a.sameHits;
        state.counters["bulletSlips"] = a.bulletSlips;
        state.counters["different"] = a.different;
        return a.different == 0;
    }

private:
    platform::testing::World world_;
    CrowdScene scene_;
    BulletBaseline tuned_;
    std::vector<Collider*> plain_;
};

template <class Step>
void Measure(benchmark::State& state, Step step) {
    size_t allocations = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        platform::testing::AllocCounter counter;
        benchmark::DoNotOptimize(step());
        allocations += counter.Count();
        ++steps;
    }
    state.counters["allocs"] = double(allocations) / double(std::max<int64_t>(steps, 1));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}

void LayerQueries(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (!crowd.CheckBullet(state)) {
        state.SkipWithError("the layer and Bullet disagree");
        return;
    }
    Measure(state, [&] { return crowd.LayerStep(); });
}

void BulletQueries(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (!crowd.CheckBullet(state)) {
        state.SkipWithError("the layer and Bullet disagree");
        return;
    }
    Measure(state, [&] { return crowd.BulletStep(); });
}

void TunedQueries(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (!crowd.CheckTuned(state)) {
        state.SkipWithError("the layer and the hand-made Bullet world disagree");
        return;
    }
    Measure(state, [&] { return crowd.TunedStep(); });
}

void CrowdStep(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    int frame = 0;
    for (auto _ : state)
        crowd.MoveAndStep(++frame);
}

BENCHMARK(LayerQueries)
    ->Name("CrowdQueries/layer")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BulletQueries)
    ->Name("CrowdQueries/bullet")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TunedQueries)
    ->Name("CrowdQueries/bullet_tuned")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdStep)
    ->Name("CrowdStep")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
