/*
 * Checks scenery that moves by itself by sampling it at chosen times and comparing position and
 * heading with values worked out by hand. Placed() puts a component on a new object, the test sets
 * its fields, one frame starts the motion, and the clock then advances from sample to sample. The
 * last tests cover the random animation offset and the lines that the debug overlay draws for a
 * slide and a swing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/objects/AnimationDelay.h"
#include "game/objects/Moving.h"
#include "game/objects/MovingAdvanced.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/DebugOverlay.h"
#include "platform/testing/World.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace platform;
using Korvane::Moving;
using Korvane::MovingAdvanced;
using platform::testing::World;
using platform::testing::WorldOptions;

WorldOptions Fixed() {
    WorldOptions o;
    // For example, 0.625 s is 25 frames and 1.125 s is 45, so stepping does not round a sample to
    // a neighbouring frame.
    o.frameTime = 0.025;  // every sample time below is a whole number of frames
    return o;
}

// Heading about world up, degrees in (-180, 180].
float Heading(const Transform& t) {
    // Facing +z gives 0 and facing +x gives 90 degrees. Both ends of the range, 180 and -180, mean
    // facing -z.
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * Math::kRad2Deg;
}

// An object with T on it; the fields set next are read in its first frame.
template <class T>
T& Placed(World& world, const char* name, const Vector3& at) {
    SceneObject& o = world.Create(name);
    o.GetTransform().Position(at);
    return o.AddComponent<T>();
}

TEST(Moving, SlidesAsAYoyoAfterOneDelayWhileTheSpinStartsAtOnce) {
    World world(Fixed());
    auto& m = Placed<Moving>(world, "Saw", {1, 0, 0});
    // An offset from the start, not a target: x runs from 1 to 6.
    m.endMovement = {5, 0, 0};  // 2 s per leg at 2.5 units per second
    m.delay = 2.0f;
    m.rotate = true;
    const Transform& t = m.GetTransform();
    struct Sample {
        double at;
        float x;
        float heading;
    };
    // Spin: 360 degrees every 2.5 s from the first frame; slide: legs of 2 s from t = 2.
    const Sample samples[] = {{0.625, 1.0f, 90.0f}, {1.25, 1.0f, 180.0f}, {2.5, 1.732f, 0.0f},
                              {3.0, 3.5f, 72.0f},   {4.0, 6.0f, -144.0f}, {5.0, 3.5f, 0.0f},
                              {6.0, 1.0f, 144.0f},  {7.0, 3.5f, -72.0f}};
    double now = 0.0;
    world.Step(1);  // the first frame sets everything up
    for (const Sample& s : samples) {
        // StepSeconds takes a length of time, so the previous sample's time is subtracted.
        world.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(t.Position().x, s.x, 0.02f) << "t = " << s.at;
        EXPECT_NEAR(t.Position().y, 0.0f, 1e-5f);
        // Wraps the difference into -180 to 180. At 1.25 s the heading may read -179.9 against an
        // expected 180, which is 0.1 degrees apart and not 359.9.
        const float d = std::remainder(Heading(t) - s.heading, 360.0f);
        EXPECT_NEAR(d, 0.0f, 0.6f) << "t = " << s.at;
    }
}

TEST(Moving, ZeroOffsetStaysAtTheStart) {
    World world(Fixed());
    auto& m = Placed<Moving>(world, "Still", {2, 3, 4});
    world.StepSeconds(3.0);
    // A leg of length zero must not disturb the position at all. The comparison is exact, so a NaN
    // from dividing by zero would fail it too.
    EXPECT_EQ(m.GetTransform().Position(), Vector3(2, 3, 4));
}

TEST(MovingAdvanced, SwingsOutOneWayThenSweepsEndToEnd) {
    World world(Fixed());
    auto& m = Placed<MovingAdvanced>(world, "Gate", {0, 0, 0});
    m.move = false;
    m.rotate = true;
    m.rotationDelay = 0.5f;
    const Transform& t = m.GetTransform();
    struct Sample {
        double at;
        float heading;
    };
    // Out to -60 in 1.25 s after the delay, then 120 degrees every 2.5 s, back and forth.
    const Sample samples[] = {{0.5, 0.0f},   {1.125, -30.0f}, {1.75, -60.0f}, {3.0, 0.0f},
                              {4.25, 60.0f}, {5.5, 0.0f},     {6.75, -60.0f}, {8.0, 0.0f}};
    double now = 0.0;
    world.Step(1);
    for (const Sample& s : samples) {
        world.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(Heading(t), s.heading, 0.6f) << "t = " << s.at;
    }
    // With move off, the object turns on the spot.
    EXPECT_EQ(t.Position(), Vector3::Zero());
}

TEST(MovingAdvanced, MovesTheChosenObjectOrNothing) {
    World world(Fixed());
    SceneObject& door = world.Create("Door");
    auto& m = Placed<MovingAdvanced>(world, "Driver", {0, 0, 0});
    m.objectToMove = &door;
    m.offsetMovement = {0, 0, 5};
    m.speed = 5.0f;  // one second per leg
    auto& idle = Placed<MovingAdvanced>(world, "Idle", {0, 0, 0});
    idle.move = false;
    idle.offsetMovement = {3, 0, 0};
    world.Step(1);
    // The one tween is the door's. The idle object has an offset, but with move off it creates
    // none.
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    world.StepSeconds(1.0);
    // After one second the door is at its far end, about to turn back. The driver itself must not
    // have moved.
    EXPECT_NEAR(door.GetTransform().Position().z, 5.0f, 0.02f);
    EXPECT_EQ(m.GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(idle.GetTransform().Position(), Vector3::Zero());
}

TEST(AnimationDelay, GivesTheAnimatorARandomOffsetOnceAndGoes) {
    World world(Fixed());
    AnimatorController controller;
    controller.parameters.push_back({});
    controller.parameters[0].name = "Offset";
    controller.parameters[0].kind = AnimatorParameter::Kind::Float;
    // Lies outside the 0 to 1 range checked below, so the test fails if the parameter is never
    // written.
    controller.parameters[0].defaultFloat = -1.0f;
    controller.states.push_back({});
    controller.states[0].name = "Idle";
    SceneObject& o = world.Create("Tree");
    auto& animator = o.AddComponent<Animator>();
    animator.controller = &controller;
    o.AddComponent<Korvane::AnimationDelay>();
    world.Step(2);
    const float offset = animator.GetFloat("Offset");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 1.0f);
    // The component removes itself once the offset is set, so the value is not drawn again in
    // later frames.
    EXPECT_EQ(o.GetComponent<Korvane::AnimationDelay>(), nullptr);
    EXPECT_TRUE(world.Log().Lines().empty());
}

}  // namespace

namespace {

TEST(MovingScenery, TheOverlayShowsTheSlideAndTheSwingFan) {
    World world(Fixed());
    Moving& slide = Placed<Moving>(world, "Slide", {1, 0, 0});
    slide.endMovement = {0, 0, 4};
    slide.speed = 1000.0f;  // the drawing starts where the object is; keep it still
    slide.delay = 100.0f;
    MovingAdvanced& swing = Placed<MovingAdvanced>(world, "Swing", {0, 0, 0});
    swing.move = false;
    swing.rotate = true;
    swing.angleOffset = 20.0f;
    swing.rotationDelay = 100.0f;

    world.Step();
    // A frame has passed with both objects alive, so the empty list shows that nothing is drawn
    // until the overlay is enabled.
    EXPECT_TRUE(DebugOverlay::Lines().empty());  // off by default
    DebugOverlay::Enabled(true);
    // Lines are collected while a frame runs, so enabling the overlay needs one more step before
    // there is anything to read.
    world.Step();
    // The index checks below count on the slide's 13 lines coming before the swing's, which is
    // also the order in which the two objects were created.
    const auto& lines = DebugOverlay::Lines();
    // The slide: one line to its end and twelve edges of a 0.5 x 1 x 0.5 box there, red.
    // The swing: k = 0..4 while k < 20 / 4, at -20, -12, -4, 4 and 12 degrees, blue.
    ASSERT_EQ(lines.size(), 1u + 12u + 5u);
    EXPECT_EQ(lines[0].from, Vector3(1, 0, 0));
    EXPECT_EQ(lines[0].to, Vector3(1, 0, 4));
    EXPECT_EQ(lines[0].color, Color::Red());
    // Starts with the bounds inside out, so the first edge replaces both. The twelve edges then
    // shrink to the box's two extreme corners.
    Vector3 low(100, 100, 100), high(-100, -100, -100);
    for (size_t i = 1; i <= 12; ++i) {
        EXPECT_EQ(lines[i].color, Color::Red());
        low = Vector3::Min(low, Vector3::Min(lines[i].from, lines[i].to));
        high = Vector3::Max(high, Vector3::Max(lines[i].from, lines[i].to));
    }
    // The box is centred on the slide's end at (1, 0, 4), with half sizes of 0.25, 0.5 and 0.25.
    EXPECT_EQ(low, Vector3(0.75f, -0.5f, 3.75f));
    EXPECT_EQ(high, Vector3(1.25f, 0.5f, 4.25f));
    const float expected[] = {-20, -12, -4, 4, 12};
    for (size_t k = 0; k < 5; ++k) {
        // Skips the one slide line and the twelve box edges. The size check above ensures that
        // index 17 exists.
        const DebugOverlay::Line& l = lines[13 + k];
        EXPECT_EQ(l.color, Color::Blue());
        EXPECT_EQ(l.from, Vector3::Zero());
        const float r = expected[k] * Math::kDeg2Rad;
        // Each ray ends on a unit circle shifted by 0.5 along z. At -20 degrees that is about
        // (-0.342, 0, 1.440).
        EXPECT_EQ(l.to, Vector3(std::sin(r), 0, std::cos(r) + 0.5f)) << k;
    }
    // The switch is static, so it is turned off again for tests that run later in the same
    // process.
    DebugOverlay::Enabled(false);
}

}  // namespace
