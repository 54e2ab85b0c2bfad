// The broadphase files objects by layer group: a crowd on a layer that ignores itself keeps
// no pairs among its members yet meets everything else, and follows the matrix and its
// members' layers when they change.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PairRule.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;
using namespace physics_test;

constexpr int kGuy = 8;

size_t CountLines(const std::string& part) {
    return size_t(std::count_if(Journal().begin(), Journal().end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// Packed walkers on the crew layer inside one trigger volume, nudged every step.
struct Crowd {
    explicit Crowd(platform::testing::World& world) : world(world) {
        Journal().clear();
        for (int i = 0; i < 6; ++i) {
            CapsuleCollider& w = MakeWalker(world, "Walker" + std::to_string(i), Vector3::Zero());
            w.isTrigger = true;
            w.Owner().Layer(kGuy);
            w.Owner().AddComponent<Recorder>();
            walkers.push_back(&w);
        }
        BoxCollider& volume = MakeBox(world, "Volume", Vector3::Zero(), {8, 8, 8});
        volume.isTrigger = true;
        Run(3);
        // Each walker with the volume, none among themselves.
        EXPECT_EQ(CountLines("enter Volume"), 6u);
        EXPECT_EQ(CountLines("enter Walker"), 0u);
        EXPECT_EQ(Pairs(), 6);
        Journal().clear();
    }
    void Run(int steps) {
        for (int s = 0; s < steps; ++s) {
            z += 0.01f;
            for (size_t i = 0; i < walkers.size(); ++i)
                walkers[i]->GetTransform().Position(Vector3(0.05f * float(i), y, z));
            Steps(world, 1);
        }
    }
    int Pairs() { return world.GetEngine().System<PhysicsWorld>().PairCount(); }

    platform::testing::World& world;
    std::vector<CapsuleCollider*> walkers;
    float y = 0.0f, z = 0.0f;
};

TEST(Broadphase, ACrowdMemberMovedToAnotherLayerMeetsTheCrowd) {
    platform::testing::World world;
    Crowd crowd(world);
    crowd.walkers[0]->Owner().Layer(0);
    crowd.Run(2);
    EXPECT_EQ(CountLines("Walker0 enter Walker"), 5u);
    EXPECT_EQ(CountLines("enter Walker0"), 5u);
    EXPECT_EQ(CountLines("enter Walker"), 10u);
    EXPECT_EQ(crowd.Pairs(), 6 + 5);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(Broadphase, ACrowdLayerTurnedOnAgainstItselfMeetsOnceItsMembersMove) {
    platform::testing::World world;
    Crowd crowd(world);
    Physics::IgnoreLayerCollision(kGuy, kGuy, false);
    crowd.y = 2.0f;
    crowd.Run(1);
    EXPECT_EQ(CountLines("enter Walker"), 6u * 5u);
    EXPECT_EQ(crowd.Pairs(), 6 + 15);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// The broadphase on its own, over proxies with no owners.
struct Probe final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(p->m_collisionFilterGroup);
        return true;
    }
    std::vector<int> found;
};

struct RayProbe final : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(p->m_collisionFilterGroup);
        return true;
    }
    std::vector<int> found;
};

TEST(Broadphase, TreesOfEveryGroupAnswerBoxAndRayTestsAndPartedPairsGo) {
    physics::LayerMatrix matrix;
    matrix.Set(kGuy, kGuy, false);
    physics::LayeredBroadphase bp;
    bp.layers = &matrix;
    const int guy = 1 << kGuy, other = 1;
    auto box = [](float x) { return std::pair{btVector3(x, 0, 0), btVector3(x + 1, 1, 1)}; };
    std::vector<btBroadphaseProxy*> proxies;
    for (int group : {guy, guy, guy, other}) {
        auto [lo, hi] = box(0.1f * float(proxies.size()));
        proxies.push_back(bp.createProxy(lo, hi, 0, nullptr, group, -1, nullptr));
    }
    EXPECT_EQ(bp.TreeCount(), 2u);
    btOverlappingPairCache& pairs = *bp.getOverlappingPairCache();
    // Three guys with the other one; the guys' own pairs were never walked.
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 3);

    Probe probe;
    bp.aabbTest(btVector3(-1, -1, -1), btVector3(3, 2, 2), probe);
    std::sort(probe.found.begin(), probe.found.end());
    EXPECT_EQ(probe.found, (std::vector<int>{other, guy, guy, guy}));

    RayProbe ray;
    const btVector3 from(-5, 0.5f, 0.5f), to(5, 0.5f, 0.5f);
    const btVector3 dir = (to - from).normalized();
    ray.m_rayDirectionInverse = btVector3(1 / dir.x(), 1e30f, 1e30f);
    ray.m_signs[0] = 0;
    ray.m_signs[1] = ray.m_signs[2] = 0;
    ray.m_lambda_max = (to - from).dot(dir);
    bp.rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
    EXPECT_EQ(ray.found.size(), 4u);

    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    EXPECT_LE(lo.x(), 0.0f);
    EXPECT_GE(hi.x(), 1.3f);

    // A guy carried far away parts from the other one over the next steps; a destroyed one
    // leaves its pairs at once.
    for (int i = 0; i < 4; ++i) {
        const float x = 50.0f + 5.0f * float(i);
        bp.setAabb(proxies[0], btVector3(x, 0, 0), btVector3(x + 1, 1, 1), nullptr);
        bp.calculateOverlappingPairs(nullptr);
    }
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 2);
    bp.destroyProxy(proxies[1], nullptr);
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 1);

    // A group changed in place files the proxy with its new group at its next move.
    proxies[2]->m_collisionFilterGroup = other;
    bp.setAabb(proxies[2], btVector3(0.2f, 0, 0), btVector3(1.2f, 1, 1), nullptr);
    bp.setAabb(proxies[0], btVector3(0.3f, 0, 0), btVector3(1.3f, 1, 1), nullptr);
    // With the guys' tree not walked by its own members, the moved guy found both.
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 3);
    for (btBroadphaseProxy* p : {proxies[0], proxies[2], proxies[3]})
        bp.destroyProxy(p, nullptr);
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);
}

}  // namespace
