#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsBody.h"

namespace interp_test {

// Moves its object 1 unit along x per physics step, the way the crew moves.
class StepMover : public platform::Component {
    PLATFORM_OBJECT(StepMover, platform::Component)
    bool moving = true;
    // A teleport from inside a step, snapped by the mover.
    float jumpTo = 0.0f;

protected:
    void OnPhysicsStep() override {
        platform::Transform& t = GetTransform();
        if (jumpTo != 0.0f) {
            t.Position({jumpTo, 0, 0});
            t.Snap();
            jumpTo = 0.0f;
            return;
        }
        if (moving) t.Position(t.Position() + platform::Vector3(1, 0, 0));
    }
};

void StepMover::Reflect(platform::Reflector<StepMover>&) {}

}  // namespace interp_test

PLATFORM_REGISTER_TYPE(interp_test::StepMover)

namespace {

using namespace platform;
using interp_test::StepMover;
using World = platform::testing::World;

// 60 frames a second over 50 Hz steps: every sixth frame runs no step.
TEST(Interpolation, ABodyIsDrawnMovingEveryFrameWhileItsStepPoseHolds) {
    World world;
    BoxCollider& box = physics_test::MakeBox(world, "Crate", {0, 30, 0}, {1, 1, 1});
    PhysicsBody& body = box.Owner().AddComponent<PhysicsBody>();
    body.velocity = {0, 0, 3};
    const Transform& t = body.GetTransform();
    world.Step(3);

    int stepless = 0;
    Vector3 drawn = t.DrawnPosition();
    Vector3 simulated = t.Position();
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        const Vector3 nowDrawn = t.DrawnPosition();
        const Vector3 nowSimulated = t.Position();
        SCOPED_TRACE(frame);
        EXPECT_LT(nowDrawn.y, drawn.y);
        EXPECT_GT(nowDrawn.z, drawn.z);
        // Drawn a step behind the simulation, between its last two poses.
        EXPECT_GT(nowDrawn.y, nowSimulated.y);
        if (world.GetEngine().PhysicsStepsLastFrame() == 0) {
            ++stepless;
            EXPECT_EQ(nowSimulated, simulated);
        }
        drawn = nowDrawn;
        simulated = nowSimulated;
    }
    EXPECT_EQ(stepless, 5);
}

TEST(Interpolation, DrawsAStepBehindAndChildrenFollowTheirParentsDrawnPose) {
    World world;
    StepMover& mover = world.Add<StepMover>("Mover");
    Transform& t = mover.GetTransform();
    SceneObject& child = world.Create("Child", &mover.Owner());
    child.GetTransform().LocalPosition({0, 1, 0});
    world.Step(4);  // 0.0667 s: three steps, the frame a third of a step past the last one
    ASSERT_EQ(t.Position().x, 3.0f);
    EXPECT_NEAR(t.DrawnPosition().x, 2.0f + 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().DrawnPosition().x, t.DrawnPosition().x, 1e-6f);
    EXPECT_EQ(child.GetTransform().DrawnPosition().y, 1.0f);
    EXPECT_EQ(child.GetTransform().Position().x, 3.0f);
}

TEST(Interpolation, SnapsTeleportsAndWhatStoppedOrOptedOut) {
    // Each is drawn exactly where the simulation has it, after `frames` more frames.
    struct Case {
        const char* what;
        void (*act)(StepMover&);
        int frames;
        float x;
    };
    const Case cases[] = {
        {"a teleport between frames",
         [](StepMover& m) {
             m.GetTransform().Position({50, 0, 0});
         },
         0, 50.0f},
        {"interpolation turned off", [](StepMover& m) { m.GetTransform().Interpolation(false); }, 3,
         5.0f},
        {"a mover that stopped", [](StepMover& m) { m.moving = false; }, 1, 3.0f},
        {"a teleport snapped inside a step", [](StepMover& m) { m.jumpTo = -20.0f; }, 1, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        StepMover& m = w.Add<StepMover>("Mover");
        w.Step(4);
        c.act(m);
        w.Step(c.frames);
        const Transform& mt = m.GetTransform();
        EXPECT_EQ(mt.Position().x, c.x);
        EXPECT_EQ(mt.DrawnPosition(), mt.Position());
    }
}

namespace spawn_test {

// Spawns one object in its first step, placed twice there, that then moves by steps.
class Spawner : public platform::Component {
    PLATFORM_OBJECT(Spawner, platform::Component)
    platform::Ref<platform::Transform> spawned;

protected:
    void OnPhysicsStep() override {
        if (spawned) return;
        platform::SceneObject& o = platform::SceneObject::Create("Spawned");
        o.GetTransform().Position({10, 0, 0});
        o.GetTransform().Position({11, 0, 0});
        o.AddComponent<interp_test::StepMover>();
        spawned = &o.GetTransform();
    }
};

}  // namespace spawn_test

void spawn_test::Spawner::Reflect(platform::Reflector<Spawner>&) {}

PLATFORM_REGISTER_TYPE(spawn_test::Spawner)

// A spawn is drawn where it is placed, also when placed during a step.
TEST(Interpolation, AnObjectCreatedInAStepIsDrawnWhereItIsPut) {
    World world;
    spawn_test::Spawner& spawner = world.Add<spawn_test::Spawner>("Spawner");
    world.Step(2);  // the first step spawns it
    ASSERT_TRUE(spawner.spawned);
    const Transform& st = *spawner.spawned;
    EXPECT_EQ(st.DrawnPosition(), Vector3(11, 0, 0));
    // Its own steps then move it, drawn from where it was put.
    world.Step();
    EXPECT_EQ(st.Position().x, 12.0f);
    EXPECT_GT(st.DrawnPosition().x, 11.0f);
    EXPECT_LT(st.DrawnPosition().x, 12.0f);
}

}  // namespace
