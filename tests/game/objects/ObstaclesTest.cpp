/*
 * Checks what contact and trigger components do to the objects they sit on: a moving body that
 * fires an event at a wall, a crate knocked loose, followers hit by obstacles or picked up into a
 * crew, and a follower thrown on request. Each test builds its own World, advances it and reads
 * the state left behind. Where a component draws random numbers, the test seeds the generator,
 * makes the same draws itself in the same order, then seeds again before the component acts. A
 * changed draw order in a component therefore fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrewFixture.h"
#include "game/objects/MovableObject.h"
#include "game/objects/Remover.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetCache.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "platform/tween/Tweens.h"
#include "services/haptics/VibrationEvents.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;
using platform::testing::World;

// Each frame lasts one fixed interval, so the count passed in stands for physics steps and does
// not depend on a rendering frame rate.
void PhysicsSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        world.StepFrame(world.GetEngine().FixedDeltaTime());
}

// The event is static and outlives each World, so the destructor has to unsubscribe. The
// subscription holds this object's address, so a counter has to stay where it was built.
struct HapticCount {
    int soft = 0;
    void Soft() { ++soft; }
    HapticCount() { VibrationEvents::OnSoft.Subscribe(this, &HapticCount::Soft); }
    ~HapticCount() { VibrationEvents::OnSoft.Unsubscribe(this, &HapticCount::Soft); }
};

// What the remover's object looked like when its event fired.
struct Fired {
    int count = 0;
    // Has to be set before the event can fire, because On reads through it without a check.
    const Transform* t = nullptr;
    Vector3 position, forward, up;
    // Copies the pose during the callback, since the body may move on afterwards. A second firing
    // would overwrite the first pose, so the tests look at the count before they use the vectors.
    void On() {
        ++count;
        position = t->Position();
        forward = t->Forward();
        up = t->Up();
    }
};

// Each row gets its own World, counter and listener, so the expected counts are 0 or 1 per row and
// not running totals. The event and the soft haptic have to agree: both come once or neither
// comes.
TEST(Remover, SnapsToTheFirstContactAndFiresOnlyForMaskedLayersWhenSwitchedOn) {
    const int32_t obstacle = LayerMask::NameToLayer("Obstacle");
    struct Row {
        const char* name;
        bool onCollision;
        int32_t wallLayer;
        int32_t mask;
        bool fires;
    };
    // The wall is on layer 0 in rows two and three, so there the mask alone makes the difference.
    // A mask of 0 matches no layer, even with the switch on.
    const Row rows[] = {
        {"switched off", false, 0, LayerMask::kEverything, false},
        {"layer 0 in the mask", true, 0, LayerMask::Bit(0), true},
        {"layer 0 outside the mask", true, 0, LayerMask::Bit(obstacle), false},
        {"obstacle layer in the mask", true, obstacle, LayerMask::Bit(obstacle) | 1, true},
        {"empty mask", true, obstacle, 0, false},
    };
    for (const Row& row : rows) {
        World world;
        HapticCount haptics;
        // A wall whose near face is the plane x = 3, and a box thrown at it along +x.
        SceneObject& wall = world.Create("Wall");
        wall.Layer(row.wallLayer);
        wall.GetTransform().Position({3.5f, 0, 0});
        wall.AddComponent<BoxCollider>().size = {1, 10, 10};
        SceneObject& thrown = world.Create("Thrown");
        thrown.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        PhysicsBody& body = thrown.AddComponent<PhysicsBody>();
        body.useGravity = false;
        body.velocity = {10, 0, 0};
        auto& remover = thrown.AddComponent<Korvane::Remover>();
        remover.onCollision = row.onCollision;
        remover.mask = row.mask;
        Fired fired;
        fired.t = &thrown.GetTransform();
        remover.removerEvent.AddListener(&fired, &Fired::On);
        // The box's front starts 2.75 short of the wall and moves at 10, so contact comes after
        // about 0.275 s. The steps left over give the remover room to fire again, which the
        // expected count of 1 rules out.
        PhysicsSteps(world, 40);

        EXPECT_EQ(fired.count, row.fires ? 1 : 0) << row.name;
        EXPECT_EQ(haptics.soft, row.fires ? 1 : 0) << row.name;
        // Without a firing the recorded vectors were never filled in, so the pose checks would
        // compare meaningless values.
        if (!row.fires || fired.count == 0) continue;
        // At the contact, facing into the wall (the reversed normal), upright.
        EXPECT_NEAR(fired.position.x, 3.0f, 0.05f) << row.name;
        // The contact may lie anywhere on the box's front face, up to 0.25 from its middle, hence
        // the wide tolerance. In x the box's own centre would be near 2.75 at the touch, so 3.0
        // within 0.05 does show the snap.
        EXPECT_NEAR(std::fabs(fired.position.y), 0.0f, 0.3f) << row.name;
        EXPECT_NEAR(Vector3::Distance(fired.forward, Vector3::Right()), 0.0f, 1e-3f) << row.name;
        EXPECT_NEAR(Vector3::Distance(fired.up, Vector3::Up()), 0.0f, 1e-3f) << row.name;
    }
    // Every counter is destroyed by now, so a subscriber still listed here would be one that
    // something else left on the static event.
    EXPECT_EQ(VibrationEvents::OnSoft.Count(), 0u);
}

// Facing the wall fixes only the forward axis; the roll about it has to come from an up hint. The
// object is rolled so that its own up and the world's up give different answers.
TEST(Remover, KeepsItsOwnUpAsTheHint) {
    World world;
    SceneObject& wall = world.Create("Wall");
    wall.GetTransform().Position({3.5f, 0, 0});
    wall.AddComponent<BoxCollider>().size = {1, 10, 10};
    SceneObject& thrown = world.Create("Thrown");
    // Rolled so that its up is world +z: facing the wall keeps that roll.
    thrown.GetTransform().Rotation(Quaternion::Euler(0, 90, 90));
    thrown.AddComponent<SphereCollider>().radius = 0.25f;
    PhysicsBody& body = thrown.AddComponent<PhysicsBody>();
    body.useGravity = false;
    body.velocity = {10, 0, 0};
    body.angularDrag = 0.0f;
    auto& remover = thrown.AddComponent<Korvane::Remover>();
    remover.onCollision = true;
    remover.mask = LayerMask::kEverything;
    Fired fired;
    fired.t = &thrown.GetTransform();
    const Vector3 upBefore = thrown.GetTransform().Up();
    remover.removerEvent.AddListener(&fired, &Fired::On);
    PhysicsSteps(world, 40);
    // Stops here if nothing fired, since the pose below would be unset.
    ASSERT_EQ(fired.count, 1);
    EXPECT_NEAR(Vector3::Distance(fired.forward, Vector3::Right()), 0.0f, 1e-3f);
    // With world up as the hint the result would be +y, about 1.41 away from the +z it started
    // with, so the tolerance easily separates the two.
    EXPECT_NEAR(Vector3::Distance(fired.up, upBefore), 0.0f, 1e-2f);
    EXPECT_NEAR(fired.position.x, 3.0f, 0.05f);
}

// Scene data sets the remover up and wires its event to a throw, the only way Launch is
// reached in a level.
TEST(Remover, SceneDataWiresItsEventToAThrow) {
    World world;
    platform::testing::TempFolder folder;
    // The mask 512 is the single bit 1 << 9, so it leaves out layer 0. The ball names no layer
    // while the wall is on "Obstacle", so the event fires here only if the mask is compared with
    // the layer of the object that was hit.
    const std::string file = folder.Write("Shot.json", R"({"name": "Shot", "objects": [
        {"name": "Wall", "layer": "Obstacle", "transform": {"position": [3.5, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 10, 10]}}]},
        {"name": "Ball", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.25}},
            {"type": "PhysicsBody", "fields": {"useGravity": false, "velocity": [10, 0, 0]}},
            {"type": "Korvane::Remover", "fields": {"onCollision": true, "mask": 512,
              "removerEvent": [{"target": "#guy", "component": "Korvane::GuyShoot",
                                "method": "Launch"}]}}]},
        {"id": "guy", "name": "Guy", "layer": "Guy", "transform": {"position": [0, 0, 20]},
         "components": [
            {"type": "PhysicsBody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "CapsuleCollider", "fields": {"isTrigger": true}},
            {"type": "Korvane::GuyShoot"}]}]})");
    world.GetEngine().System<AssetCache>().Root(folder.Path());
    ASSERT_NE(SceneManager::Get().LoadScene(file), nullptr) << SceneManager::Get().LastError();
    auto* shoot = world.GetEngine().FindFirst<Korvane::GuyShoot>();
    ASSERT_NE(shoot, nullptr);
    // Two steps are too few for the ball to cover the 2.75 to the wall, so this shows that loading
    // and wiring the scene does not itself launch anything.
    PhysicsSteps(world, 2);
    EXPECT_FALSE(shoot->shooted);
    PhysicsSteps(world, 40);
    EXPECT_TRUE(shoot->shooted);
    const PhysicsBody& body = *shoot->GetComponent<PhysicsBody>();
    EXPECT_FALSE(body.isKinematic);
    EXPECT_EQ(shoot->Owner().Layer(), 0);
    // The guy starts at z = 20 and stands far from the wall, so moving past 21 can only come from
    // the launch that the ball's event called.
    EXPECT_GT(shoot->GetTransform().Position().z, 21.0f);  // thrown along its forward, +z
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// A crate that hangs at y = 5 with a trigger box. Its body is left with default settings: the
// kinematic state the test finds at rest is the component's doing. The renderer points at the
// member `shared`, so the fixture must not be moved or copied.
struct Loose {
    explicit Loose(World& world) {
        SceneObject& o = world.Create("Crate");
        o.GetTransform().Position({0, 5, 0});
        o.AddComponent<BoxCollider>().isTrigger = true;
        body = &o.AddComponent<PhysicsBody>();
        renderer = &o.AddComponent<MeshRenderer>();
        renderer->sharedMaterial = &shared;
        movable = &o.AddComponent<Korvane::MovableObject>();
    }
    // A kinematic ball: no tag, no layer; anything counts.
    SceneObject& Ball(World& world, const char* name) {
        SceneObject& b = world.Create(name);
        // Parked 25 below the crate, so that nothing touches it until the test moves the ball.
        b.GetTransform().Position({0, -20, 0});
        b.AddComponent<SphereCollider>().radius = 0.2f;
        b.AddComponent<PhysicsBody>().isKinematic = true;
        return b;
    }
    Material shared{"Lit", "Crate"};
    PhysicsBody* body = nullptr;
    MeshRenderer* renderer = nullptr;
    Korvane::MovableObject* movable = nullptr;
};

TEST(MovableObject, RestsUntilAnyTriggerThenFliesWithWholeNumberVelocityAndFades) {
    for (uint64_t seed : {1u, 2u, 77u}) {
        World world;
        Loose crate(world);
        SceneObject& a = crate.Ball(world, "A");
        SceneObject& b = crate.Ball(world, "B");
        // Both balls exist but are out of reach, so a crate that dropped or started by itself
        // would show in these steps.
        PhysicsSteps(world, 10);
        EXPECT_TRUE(crate.body->isKinematic);
        EXPECT_EQ(crate.body->GetTransform().Position(), Vector3(0, 5, 0));

        Random::Seed(seed);
        // Declarators are evaluated left to right, so the draws come in the order x, y, z. Passing
        // the calls as arguments to one Vector3 constructor in parentheses would leave the order
        // open.
        const int x = Random::Range(-7, 7), y = Random::Range(3, 5), z = Random::Range(5, 10);
        const float ax = Random::Range(0.0f, 10.0f), ay = Random::Range(0.0f, 10.0f),
                    az = Random::Range(0.0f, 10.0f);
        // The seventh value of the sequence. If the component takes exactly six, the generator
        // hands out this value next; a second launch by the other ball would move it further on.
        const uint32_t next = Random::NextBits();
        Random::Seed(seed);
        // Two entries in one step: the second finds it already flying and draws nothing.
        a.GetTransform().Position({0, 5, 0});
        b.GetTransform().Position({0.1f, 5, 0});
        // A single step, because the velocities below are compared exactly and another step could
        // change them through gravity or drag.
        PhysicsSteps(world, 1);
        ASSERT_TRUE(crate.movable->Activated()) << seed;
        EXPECT_EQ(Random::NextBits(), next) << seed;
        EXPECT_FALSE(crate.body->isKinematic);
        EXPECT_EQ(crate.body->velocity, Vector3(float(x), float(y), float(z))) << seed;
        EXPECT_EQ(crate.body->angularVelocity, Vector3(ax, ay, az)) << seed;
        // The integer range leaves out its upper end: Range(3, 5) yields 3 or 4, and Range(-7, 7)
        // stops at 6. The float range is a separate overload.
        EXPECT_TRUE(x >= -7 && x <= 6 && (y == 3 || y == 4) && z >= 5 && z <= 9);

        world.StepSeconds(1.75);
        const float half = crate.renderer->GetMaterial().GetColor().a;
        EXPECT_GT(half, 0.0f);
        EXPECT_LT(half, 1.0f);
        // By now 3.55 s have passed since the launch step. The fade was still partway at 1.75 s
        // and has to be complete here.
        world.StepSeconds(1.8);
        EXPECT_EQ(crate.renderer->GetMaterial().GetColor().a, 0.0f) << seed;
        EXPECT_EQ(crate.shared.GetColor().a, 1.0f);  // its own instance faded, not the asset
        // An invisible crate stays in the scene: the end of the fade neither deactivates nor
        // destroys it.
        EXPECT_TRUE(crate.movable->Owner().ActiveInHierarchy());
        EXPECT_FALSE(crate.movable->Owner().IsDestroyRequested());
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

using crew_test::CrewFixture;
using Korvane::PathFollower;

// The two parts depend on each other: the second rock has to strike a follower that the first one
// already took out of the crew and disabled.
TEST(ObstacleHit, KnocksTheFollowerOutOnceAndReplaysTheHitOnEveryFurtherObstacle) {
    World world;
    CrewFixture f(world, 5);
    const int32_t obstacleLayer = LayerMask::NameToLayer("Obstacle");
    PathFollower& hit = f.Guy(2);
    PathFollower& spared = f.Guy(3);
    const Vector3 standing = hit.GetTransform().Position();
    // Something on the track that is not an obstacle is ignored.
    f.Volume("Bush", "Untagged", obstacleLayer, CrewFixture::Body(spared));
    world.Step(2);
    EXPECT_EQ(f.CrewSize(), 5u);
    EXPECT_TRUE(spared.Enabled());

    // Same layer as the bush, so only the tag differs between the volume that is ignored and the
    // one that hits.
    f.Volume("Rock", "Obstacle", obstacleLayer, CrewFixture::Body(hit));
    world.Step(2);
    ASSERT_EQ(f.CrewSize(), 4u);
    EXPECT_FALSE(f.InCrew(hit));
    EXPECT_FALSE(hit.Enabled());
    EXPECT_EQ(hit.Owner().Parent(), f.crew->Owner().Parent());  // left behind, in place
    EXPECT_NEAR(Vector3::Distance(hit.GetTransform().Position(), standing), 0.0f, 1e-3f);
    EXPECT_EQ(CrewFixture::State(hit), "Hit");
    EXPECT_TRUE(spared.Enabled());
    EXPECT_TRUE(f.InCrew(spared));

    // The follower is disabled and out of the crew, yet the touch still has to reach it. Only the
    // animation state changes; removing it twice would show as a size below 4.
    f.Volume("Second rock", "Obstacle", obstacleLayer, CrewFixture::Body(hit));
    world.Step(2);
    EXPECT_EQ(f.CrewSize(), 4u);
    EXPECT_EQ(CrewFixture::State(hit), "HitAgain");
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// Runs with the physics body in two places, since that changes which object a touch is reported
// for. The outcome has to be the same.
TEST(TakeScript, WaitsUntilACrewFollowerTouchesItThenJoinsOnce) {
    for (bool bodyOnModel : {false, true}) {
        SCOPED_TRACE(bodyOnModel ? "body on the model" : "body on the root");
        World world;
        CrewFixture f(world, 5);
        // Its own model (tag "Follower") stands inside its pick-up volume all along, and
        // touches it as a pair when the volume is static: that is not a crew follower.
        PathFollower& waiting = f.Waiting({0, 0, 10}, 0.4f, bodyOnModel);
        SceneObject& pickup = waiting.Owner().Child(1);
        // Child(1) relies on the order in which the fixture builds its children, so the name is
        // checked before the object is used.
        ASSERT_EQ(pickup.Name(), "Pickup");
        world.Step(5);
        EXPECT_FALSE(waiting.Enabled());
        EXPECT_FALSE(waiting.canMoveInput);
        EXPECT_EQ(pickup.Layer(), 13);
        EXPECT_EQ(f.CrewSize(), 5u);
        const Vector3 stood = waiting.GetTransform().Position();
        EXPECT_EQ(stood, Vector3(0, 0, 10));

        // Set down between followers 1 and 2: both touch it in the same physics step.
        const Vector3 between = (CrewFixture::Body(f.Guy(1)) + CrewFixture::Body(f.Guy(2))) * 0.5f;
        waiting.GetTransform().Position(between - Vector3(0, 0.5f, 0));
        // The transform has just been moved by hand. The overlap query below looks at physics
        // shapes, which would still be at the old place without this.
        Physics::SyncTransforms();
        const int32_t guyMask = LayerMask::GetMask({"Guy"});
        // Counts crew bodies at the spot and leaves out the waiting follower's own model, which
        // carries the same tag. With fewer than two touching, the check for joining only once
        // would prove nothing.
        int touching = 0;
        for (Collider* c : Physics::OverlapSphere(between, 0.4f, guyMask)) {
            if (c->Owner().CompareTag("Follower") && &c->Owner() != &CrewFixture::Model(waiting))
                ++touching;
        }
        ASSERT_GE(touching, 2);
        world.Step(1);

        // Two followers touched it in that step, so a pick-up that ran for each of them would give
        // 7.
        ASSERT_EQ(f.CrewSize(), 6u);
        EXPECT_EQ(f.crew->GetGuys().back().Get(), &waiting);
        EXPECT_EQ(pickup.Layer(), 8);
        // The script is gone after the first pick-up, which is why the later touch finds nothing
        // to run.
        EXPECT_EQ(pickup.GetComponent<Korvane::TakeScript>(), nullptr);
        EXPECT_EQ(waiting.Owner().Parent(), &f.crew->Owner());
        EXPECT_TRUE(waiting.Enabled());
        EXPECT_TRUE(waiting.canMoveInput);
        EXPECT_TRUE(waiting.moving);
        EXPECT_EQ(waiting.target.Get(), f.crew);
        EXPECT_EQ(waiting.movementDelay, 0.65f);
        EXPECT_EQ(CrewFixture::State(waiting), "Run");

        // Touching it again later adds nothing.
        waiting.GetTransform().Position(CrewFixture::Body(f.Guy(3)) - Vector3(0, 0.5f, 0));
        world.Step(3);
        EXPECT_EQ(f.CrewSize(), 6u);
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
    }
}

TEST(TakeScript, OnlyACrewFollowerPicksUpNotItsOwnBodyNorAnotherWaitingOne) {
    World world;
    CrewFixture f(world, 3);
    // Two waiting side by side, each body inside the other's pick-up volume, and each body
    // stepping out of and back into its own.
    PathFollower& a = f.Waiting({0, 0, 20}, 0.6f);
    PathFollower& b = f.Waiting({0.5f, 0, 20}, 0.6f);
    world.Step(3);
    // Lifting the model by 3 takes it out of a volume of radius 0.6, and lowering it makes a new
    // entry. The steps after each move let the exit and the entry happen separately.
    for (PathFollower* w : {&a, &b}) {
        CrewFixture::Model(*w).GetTransform().LocalPosition({0, 3, 0});
        world.Step(2);
        CrewFixture::Model(*w).GetTransform().LocalPosition({0, 0, 0});
        world.Step(2);
    }
    EXPECT_EQ(f.CrewSize(), 3u);
    EXPECT_FALSE(a.Enabled());
    EXPECT_FALSE(b.Enabled());
    // The script has to survive these touches, or a real crew follower could no longer pick this
    // one up.
    EXPECT_NE(a.Owner().Child(1).GetComponent<Korvane::TakeScript>(), nullptr);
}

TEST(GuyShoot, ThrowsAlongItsOwnFacingAndLeavesTheCrewAsItWas) {
    World world;
    CrewFixture f(world, 3);
    PathFollower& thrown = f.Guy(1);
    auto& shoot = *thrown.GetComponent<Korvane::GuyShoot>();
    auto& body = *thrown.GetComponent<PhysicsBody>();
    auto& capsule = *CrewFixture::Model(thrown).GetComponent<CapsuleCollider>();
    // Set to a named layer first, so that the layer 0 expected after the throw is a visible
    // change.
    thrown.Owner().Layer(LayerMask::NameToLayer("Guy"));
    // The second pass starts from what the first left behind, so it also shows that a launch works
    // on a follower already thrown and replaces both velocities.
    for (uint64_t seed : {3u, 4u}) {
        // Turned away from the world axes, so a throw in world axes shows.
        thrown.GetTransform().Rotation(Quaternion::Euler(-20, 90, 15));
        const Transform& t = thrown.GetTransform();
        Random::Seed(seed);
        // Six draws in the order the launch uses them: forward, up and sideways, then the three
        // spin components.
        const float u1 = Random::Range(0.0f, 2.0f), u2 = Random::Range(0.0f, 2.0f),
                    u3 = Random::Range(-5.0f, 5.0f);
        const float ax = Random::Range(0.0f, 1.0f), ay = Random::Range(0.0f, 1.0f),
                    az = Random::Range(0.0f, 1.0f);
        Random::Seed(seed);
        shoot.Launch();
        // Forward speed runs from 10 to 12, up from 3 to 5 and sideways from -5 to 5. No step runs
        // between the launch and this check, so gravity has not changed the value yet.
        EXPECT_EQ(body.velocity, t.Forward() * (10.0f + u1) + t.Up() * (3.0f + u2) + t.Right() * u3)
            << seed;
        EXPECT_EQ(body.angularVelocity, Vector3(ax, ay, az)) << seed;
        EXPECT_TRUE(shoot.shooted);
        EXPECT_TRUE(body.useGravity);
        EXPECT_FALSE(body.isKinematic);
        EXPECT_EQ(thrown.Owner().Layer(), 0);
        EXPECT_FALSE(capsule.isTrigger);
        EXPECT_FALSE(thrown.GetComponent<Korvane::DynamicOffset>()->Enabled());
        // The crew and the follower component are not touched.
        EXPECT_EQ(f.CrewSize(), 3u);
        EXPECT_TRUE(f.InCrew(thrown));
        EXPECT_TRUE(thrown.Enabled());
    }
}

}  // namespace
