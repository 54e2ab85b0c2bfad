/*
 * Sends twenty walkers round a circle through obstacles and trigger volumes, with loose crates
 * standing by, and checks that physics steps make no allocations once the scene has warmed up.
 * Each walker moves itself and queries the world in its own physics step, and adds what it finds
 * to its counters. The test steps for several laps first, then counts allocations over a second
 * run and compares the counters before and after, so a run whose queries found nothing cannot
 * pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "support/AllocCounter.h"

namespace physics_test {

// Walks in a circle through the middle of the scene and asks what a follower asks each step.
class Circler : public platform::Component {
    PLATFORM_OBJECT(Circler, platform::Component)

    float phase = 0.0f;
    int touches = 0;
    int hits = 0;

protected:
    void OnPhysicsStep() override {
        using namespace platform;
        // At 0.05 radians a step a lap takes about 126 steps, so the 400 warm-up steps cover three
        // laps and the 250 measured ones nearly two.
        phase += 0.05f;
        const Vector3 p{3.0f * std::cos(phase), 0.5f, 3.0f * std::sin(phase)};
        GetTransform().Position(p);
        const int32_t crowd = LayerMask::GetMask({"Guy", "Obstacle"});
        std::array<Collider*, 16> near{};
        touches += Physics::OverlapSphere(p, 1.5f, crowd, near);
        touches += int(Physics::OverlapSphere(p, 1.0f, crowd).size());
        RaycastHit hit;
        const int32_t ground = LayerMask::GetMask({"Default"});
        hits += Physics::Raycast(p + Vector3::Up() * 4, Vector3::Down(), 12, ground, hit) ? 1 : 0;
        // This ray starts at y = 1.5 and ends at 0, level with the floor's top; the track at 0.01
        // lies within its reach, 1.49 down.
        hits += Physics::Raycast(p + Vector3::Up(), Vector3::Down(), 1.5f, ground, hit) ? 1 : 0;
        for (const Vector3& d : {Vector3::Forward(), Vector3::Right(), Vector3::Left()})
            hits += Physics::Raycast(p, d, 0.75f, LayerMask::GetMask({"Obstacle"}), hit) ? 1 : 0;
    }
    void OnTriggerEnter(platform::Collider&) override { ++touches; }
    void OnTriggerExit(platform::Collider&) override { ++touches; }
};

void Circler::Reflect(platform::Reflector<Circler>&) {}

}  // namespace physics_test

PLATFORM_REGISTER_TYPE(physics_test::Circler)

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;

TEST(PhysicsAllocation, SteadyStepsAllocateNothing) {
    World world;
    MakeBox(world, "Floor", {0, -0.5f, 0}, {30, 1, 30});
    auto& track = world.Add<MeshCollider>("Track");
    track.SetMesh(std::vector<Vector3>{{-10, 0.01f, -10}, {10, 0.01f, -10}, {0, 0.01f, 10}},
                  std::vector<int32_t>{0, 1, 2});
    // Both triggers sit on the walkers' circle, so enters and exits go on during the measured
    // steps.
    MakeBox(world, "Pool", {3, 0.5f, 0}, {1.5f, 1, 1.5f}).isTrigger = true;
    MakeBox(world, "Water", {-3, 0.5f, 0}, {1.5f, 1, 1.5f}).isTrigger = true;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f;
        MakeBox(world, "Obstacle", {3.0f * std::cos(a), 0.5f, 3.0f * std::sin(a) + 0.8f},
                {0.3f, 1, 0.3f}, LayerMask::NameToLayer("Obstacle"));
    }
    for (int i = 0; i < 3; ++i) {
        MakeBox(world, "Crate", {8.0f + float(i) * 2, 0.5f, 8}, {1, 1, 1})
            .Owner()
            .AddComponent<PhysicsBody>();
    }
    std::vector<Circler*> circlers;
    for (int i = 0; i < 20; ++i) {
        CapsuleCollider& guy = MakeWalker(world, "Guy", {0, 0.5f, 0});
        guy.Owner().Layer(LayerMask::NameToLayer("Guy"));
        Circler& c = guy.Owner().AddComponent<Circler>();
        // Starts 0.3 radians apart spread the twenty walkers over almost the whole circle.
        c.phase = float(i) * 0.3f;
        circlers.push_back(&c);
    }
    Steps(world, 400);  // several laps: every pair, buffer and pool has been used

    int before = 0;
    for (const Circler* c : circlers)
        before += c->touches + c->hits;
    platform::testing::AllocCounter counter;
    Steps(world, 250);
    // Read before the sums and checks below, so that only the steps are counted.
    const size_t allocations = counter.Count();
    int after = 0;
    for (const Circler* c : circlers)
        after += c->touches + c->hits;
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(after - before, 250 * 20 * 3);  // the queries and contacts really happened
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

}  // namespace
