// Crowd queries: N capsule followers on a floor among 200 box obstacles; per step each
// follower does one sphere overlap (radius 1.5, "Guy" and "Obstacle") and five rays (two
// down onto "Default", three short ones ahead and to the sides onto "Obstacle"). The layer's
// query path and the plain Bullet way of asking the same run side by side on one world.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ReferenceQueries.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

struct Follower {
    Vector3 position;
    Vector3 forward;
    Vector3 right;
};

struct Query {
    Vector3 origin, direction;
    float length;
    int32_t mask;
};

class Crowd {
public:
    explicit Crowd(int n) {
        Random::Seed(7);
        const float side = std::max(40.0f, 1.2f * std::sqrt(float(n)));
        const float half = side * 0.5f;
        SceneObject& floor = world_.Create("Floor");
        floor.GetTransform().Position({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {side + 10, 1, side + 10};

        const int32_t obstacleLayer = LayerMask::NameToLayer("Obstacle");
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = world_.Create("Obstacle");
            o.Layer(obstacleLayer);
            o.Tag("Obstacle");
            o.GetTransform().Position(
                {Random::Range(-half, half), 0.75f, Random::Range(-half, half)});
            o.GetTransform().Rotation(Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
            o.AddComponent<BoxCollider>().size = {Random::Range(0.5f, 1.5f), 1.5f,
                                                  Random::Range(0.5f, 1.5f)};
        }
        Physics::SyncTransforms();

        const int32_t guyLayer = LayerMask::NameToLayer("Guy");
        const int32_t obstacles = LayerMask::GetMask({"Obstacle"});
        while (int(followers_.size()) < n) {
            const Vector3 p{Random::Range(-half, half), 0, Random::Range(-half, half)};
            const Quaternion turn = Quaternion::Euler(0, Random::Range(-30.0f, 30.0f), 0);
            const Follower f{p, turn * Vector3::Forward(), turn * Vector3::Right()};
            // Followers stand clear of obstacles, so no ray starts inside one.
            const Vector3 o = p + Vector3::Up() * 0.25f;
            if (!Physics::OverlapSphere(o, 0.05f, obstacles).empty() ||
                !Physics::OverlapSphere(o + f.forward, 0.05f, obstacles).empty())
                continue;
            SceneObject& g = world_.Create("Guy");
            g.Layer(guyLayer);
            g.GetTransform().SetPositionAndRotation(p, turn);
            g.AddComponent<PhysicsBody>().isKinematic = true;
            auto& capsule = g.AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 1.0f;
            capsule.center = {0, 0.5f, 0};
            followers_.push_back(f);
            guys_.push_back(&g);
        }
        const double step = world_.GetEngine().FixedDeltaTime();
        world_.StepFrame(step);
        world_.StepFrame(step);

        const int32_t ground = LayerMask::GetMask({"Default"});
        for (const Follower& f : followers_) {
            const Vector3 o = f.position + Vector3::Up() * 0.25f;
            rays_.push_back({f.position + Vector3::Up() * 4.0f, Vector3::Down(), 12.0f, ground});
            rays_.push_back({f.position + Vector3::Up(), Vector3::Down(), 1.5f, ground});
            rays_.push_back({o, f.forward, 1.0f, obstacles});
            rays_.push_back({o + f.forward, f.right, 0.75f, obstacles});
            rays_.push_back({o + f.forward, -f.right, 0.75f, obstacles});
        }
        crowdMask_ = LayerMask::GetMask({"Guy", "Obstacle"});
    }

    PhysicsWorld& Physics() { return world_.GetEngine().System<PhysicsWorld>(); }

    // One physics step's worth of queries through the layer; returns a checksum.
    float LayerStep() {
        float sum = 0;
        for (const Follower& f : followers_)
            sum += float(platform::Physics::OverlapSphere(f.position, 1.5f, crowdMask_).size());
        RaycastHit hit;
        for (const Query& q : rays_) {
            platform::Physics::Raycast(q.origin, q.direction, q.length, q.mask, hit);
            sum += hit.distance;
        }
        return sum;
    }

    // The same questions asked the plain Bullet way.
    float BulletStep() {
        float sum = 0;
        PhysicsWorld& w = Physics();
        for (const Follower& f : followers_) {
            plain_.clear();
            sum += float(ReferenceQueries::OverlapSphere(w, f.position, 1.5f, crowdMask_, plain_));
        }
        RaycastHit hit;
        for (const Query& q : rays_) {
            ReferenceQueries::Raycast(w, q.origin, q.direction, q.length, q.mask, hit);
            sum += hit.distance;
        }
        return sum;
    }

    // One physics step with every follower moved a little by code: sync, Bullet's step,
    // contacts, and the query index refit on the first query after it.
    void MoveAndStep(int frame) {
        const float phase = float(frame) * 0.1f;
        for (size_t i = 0; i < followers_.size(); ++i) {
            Transform& t = guys_[i]->GetTransform();
            const Vector3 sway = followers_[i].right * (0.05f * std::sin(phase + float(i)));
            t.Position(followers_[i].position + sway);
        }
        world_.StepFrame(world_.GetEngine().FixedDeltaTime());
        RaycastHit hit;
        platform::Physics::Raycast({0, 5, 0}, Vector3::Down(), 10, -1, hit);
    }

    // Both paths agree on every question (up to Bullet's own tolerances)?
    bool Check(benchmark::State& state) {
        PhysicsWorld& w = Physics();
        int same = 0, tolerated = 0, different = 0, hits = 0, found = 0, distanceOnly = 0;
        auto count = [&](ReferenceQueries::Agreement a) {
            if (a == ReferenceQueries::Agreement::Same) ++same;
            if (a == ReferenceQueries::Agreement::WithinTolerance) ++tolerated;
            if (a == ReferenceQueries::Agreement::Different) ++different;
        };
        std::vector<Collider*> fast;
        for (const Follower& f : followers_) {
            const auto span = platform::Physics::OverlapSphere(f.position, 1.5f, crowdMask_);
            fast.assign(span.begin(), span.end());
            plain_.clear();
            ReferenceQueries::OverlapSphere(w, f.position, 1.5f, crowdMask_, plain_);
            std::sort(fast.begin(), fast.end());
            std::sort(plain_.begin(), plain_.end());
            found += int(fast.size());
            count(ReferenceQueries::CompareOverlap(w, f.position, 1.5f, crowdMask_, fast, plain_));
        }
        for (const Query& q : rays_) {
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

private:
    testing::World world_;
    std::vector<Follower> followers_;
    std::vector<SceneObject*> guys_;
    std::vector<Query> rays_;
    std::vector<Collider*> plain_;
    int32_t crowdMask_ = 0;
};

void LayerQueries(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (!crowd.Check(state)) {
        state.SkipWithError("the layer and Bullet disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.LayerStep());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}

void BulletQueries(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (!crowd.Check(state)) {
        state.SkipWithError("the layer and Bullet disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.BulletStep());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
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
BENCHMARK(CrowdStep)
    ->Name("CrowdStep")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
