#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/CameraAutoFOV.h"
#include "game/camera/CameraDepthBehaviour.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CrewFocus.h"
#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "game/flow/TimelineConnector.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Korvane::CameraAutoFOV;
using Korvane::CameraFollow;
using Korvane::CrewFocus;
using platform::testing::World;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // Measures the distance between the points, not each axis. The limit is inclusive, so a
    // tolerance of 0 asks for no movement at all.
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// One frame of exactly one physics step.
void PhysicsSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        world.StepFrame(0.02);
}

TEST(CameraFollow, SettlesBehindAndAboveTheTargetInItsOwnAxesLookingAtIt) {
    World world;
    Transform& target = world.Create("Crew").GetTransform();
    target.Rotation(Quaternion::Euler({0, 90, 0}));  // facing +x
    target.Position({2, 0, 1});
    CameraFollow& follow = world.Add<CameraFollow>("Camera");
    follow.target = &target;
    follow.offset = {0, 3, -5};
    PhysicsSteps(world, 300);
    const Transform& cam = follow.GetTransform();
    // Turned by 90 degrees, the offset's 5 units back point along -x: (2, 0, 1) + (-5, 3, 0) =
    // (-3, 3, 1).
    EXPECT_TRUE(Near(cam.Position(), {-3, 3, 1}));
    EXPECT_TRUE(Near(cam.Forward(), (Vector3(2, 0, 1) - cam.Position()).Normalized()));
    // Holds only without roll. The view direction is (5, -3, 0) normalized, so y is about -0.514
    // and the up vector's y about 0.857.
    EXPECT_NEAR(cam.Up().y, std::sqrt(1.0f - cam.Forward().y * cam.Forward().y), 1e-4f);
}

TEST(CameraFollow, CoversATenthOfTheGapEachStepAndNeverOvershoots) {
    World world;
    Transform& target = world.Create("Crew").GetTransform();
    CameraFollow& follow = world.Add<CameraFollow>("Camera");
    follow.target = &target;
    follow.offset = {0, 0, -4};
    // Starts at the resting place for a target at the origin, so the jump leaves a gap along x
    // only.
    follow.GetTransform().Position({0, 0, -4});
    target.Position({10, 0, 0});  // jumps 10 to the side
    float gap = 10.0f;
    for (int i = 0; i < 40; ++i) {
        PhysicsSteps(world, 1);
        const float x = follow.GetTransform().Position().x;
        // The gap runs 9, 8.1, 7.29 and so on, down to about 0.15 after 40 steps.
        gap *= 0.9f;
        EXPECT_NEAR(10.0f - x, gap, 1e-3f) << "step " << i;
        EXPECT_LE(x, 10.0f);
    }
    // Without a target nothing moves.
    follow.target.Reset();
    const Vector3 p = follow.GetTransform().Position();
    PhysicsSteps(world, 5);
    EXPECT_TRUE(Near(follow.GetTransform().Position(), p, 0.0f));
}

// What the win shot looks at: the middle of the followers still in the crew, wherever they
// ran to, not the crew's own object on the track.
TEST(CrewFocus, SitsAtTheMiddleOfTheCrewsFollowersAndEasesToANewOne) {
    World world;
    Korvane::CrewController& crew = world.Add<Korvane::CrewController>("Crew");
    crew.Enabled(false);  // no track: only its list is used here
    std::vector<Korvane::PathFollower*> guys;
    for (Vector3 at : {Vector3(0, 0, 10), Vector3(4, 0, 10), Vector3(2, 0, 16)}) {
        Korvane::PathFollower& g = world.Add<Korvane::PathFollower>("Guy");
        g.Enabled(false);
        g.GetTransform().Position(at);
        crew.GetGuys().emplace_back(&g);
        guys.push_back(&g);
    }
    CrewFocus& focus = world.Add<CrewFocus>("Focus");
    focus.crew = &crew;
    focus.height = 0.5f;
    focus.sharpness = 5.0f;
    world.StepFrame(0.1);
    EXPECT_TRUE(Near(focus.GetTransform().Position(), {2, 0.5f, 12}));  // the first: at once

    // One leaves at the gate: the middle moves, the focus follows without a jump.
    crew.GetGuys().pop_back();
    world.StepFrame(0.1);
    const float k = 1.0f - std::exp(-0.5f);
    EXPECT_TRUE(Near(focus.GetTransform().Position(), {2, 0.5f, 12 - 2 * k}));
    for (int i = 0; i < 60; ++i)
        world.StepFrame(0.1);
    EXPECT_TRUE(Near(focus.GetTransform().Position(), {2, 0.5f, 10}));

    // An empty crew, or one destroyed, leaves it where it was.
    crew.GetGuys().clear();
    world.StepFrame(0.1);
    EXPECT_TRUE(Near(focus.GetTransform().Position(), {2, 0.5f, 10}));
    crew.GetGuys().emplace_back(guys[2]);
    world.GetEngine().DestroyImmediate(crew.Owner());
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    EXPECT_TRUE(Near(focus.GetTransform().Position(), {2, 0.5f, 10}));
}

TEST(CameraAutoFOV, KeepsTheReferenceHorizontalViewOnEveryScreen) {
    struct Row {
        int width, height;
        float referenceAspect;
        float expected;  // vertical degrees
    };
    const Row rows[] = {
        {1080, 1920, 0.5625f, 60.0f},          // the reference screen itself
        {1080, 2340, 0.5625f, 70.26f},         // 9:19.5 phone
        {1536, 2048, 0.5625f, 46.83f},         // 3:4 tablet
        {1080, 2340, 1080.f / 2340.f, 60.0f},  // reference equal to the screen
    };
    for (const Row& row : rows) {
        World world;
        Screen::SetSize(row.width, row.height);
        SceneObject& o = world.Create("Main Camera");
        o.Tag("MainCamera");
        Camera& cam = o.AddComponent<Camera>();
        cam.fieldOfView = 10.0f;
        SceneObject& rig = world.Create("Rig");
        rig.SetActive(false);
        rig.AddComponent<CameraAutoFOV>().referenceAspectRatio = row.referenceAspect;
        rig.SetActive(true);  // created now, with the designer's value
        EXPECT_NEAR(cam.fieldOfView, row.expected, 0.01f) << row.width << "x" << row.height;
    }
    // No camera at all, or none marked as main: nothing to set, nothing logged.
    World world;
    world.Add<CameraAutoFOV>("Rig");
    Camera& untagged = world.Add<Camera>("Fade Camera");
    untagged.fieldOfView = 10.0f;
    world.Add<CameraAutoFOV>("Rig 2");
    EXPECT_EQ(untagged.fieldOfView, 10.0f);
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(CameraDepthBehaviour, TurnsOnTheDepthTextureOfItsOwnCamera) {
    World world;
    SceneObject& o = world.Create("Camera");
    Camera& cam = o.AddComponent<Camera>();
    // A second camera shows that the change stays on the component's own object.
    Camera& other = world.Add<Camera>("Other");
    o.AddComponent<Korvane::CameraDepthBehaviour>();
    EXPECT_EQ(cam.depthTextureMode, Camera::DepthTextureMode::DEPTH);
    EXPECT_EQ(other.depthTextureMode, Camera::DepthTextureMode::NONE);
}

// The level's rig: the camera follows the crew in physics steps; the win timeline, bound by
// role, hands the camera to a win shot that must start from the gameplay view.
TEST(CameraRig, WinShotBlendsFromTheGameplayView) {
    World world;
    Transform& crew = world.Create("Crew").GetTransform();
    SceneObject& camObject = world.Create("Main Camera");
    Camera& lens = camObject.AddComponent<Camera>();
    lens.fieldOfView = 60.0f;
    auto& brain = camObject.AddComponent<CameraBrain>();
    // With a linear blend, half the time means half the way, which the checks below rely on.
    brain.blendEase = Ease::Linear;
    auto& follow = camObject.AddComponent<CameraFollow>();
    follow.target = &crew;
    follow.offset = {0, 3, -5};
    auto& win = world.Add<VirtualCamera>("WinCam");
    win.GetTransform().Position({0, 10, 40});
    win.fieldOfView = 40.0f;
    // Off until the timeline takes over; an enabled virtual camera would claim the brain from the
    // start.
    win.Enabled(false);

    TimelineAsset timeline;
    TimelineTrack shots;
    shots.name = "Camera";
    shots.kind = TimelineTrack::Kind::VirtualCamera;
    TimelineClip shot;
    shot.start = 0;
    shot.duration = 10;
    shot.camera = "Win";
    shot.blendIn = 1.0f;
    // The clip and then the track are copied by these assignments, so their fields must be filled
    // in first.
    shots.clips = {shot};
    timeline.tracks = {shots};
    SceneObject& level = world.Create("Level");
    auto& player = world.Create("Timeline", &level).AddComponent<TimelinePlayer>();
    player.timeline = &timeline;
    auto& connector = world.Add<Korvane::TimelineConnector>("Connector");
    connector.level = &level.GetTransform();
    // "Camera" matches the track's name; the timeline itself holds only names, no pointers into
    // the scene.
    connector.elements = {{"Camera", &camObject, &win}};

    for (int i = 0; i < 100; ++i) {  // the crew runs along +z
        crew.Position({0, 0, 0.1f * float(i)});
        PhysicsSteps(world, 1);
    }
    const Vector3 gameplay = camObject.GetTransform().Position();
    // The crew gains 0.1 a step and the camera closes a tenth of the gap, so the lag settles where
    // 0.9 * (lag + 0.1) = lag, at 0.9. The crew ends at 9.9 and the offset takes 5, giving about
    // 4.0.
    EXPECT_NEAR(gameplay.z, 9.9f - 5.0f - 0.9f, 0.05f);  // trailing the crew by a few steps
    EXPECT_EQ(brain.ActiveCamera(), nullptr);

    player.Play();
    PhysicsSteps(world, 1);  // the brain takes over where the rig left the camera
    EXPECT_TRUE(brain.IsBlending());
    const Vector3 start = camObject.GetTransform().Position();
    EXPECT_LT((start - gameplay).Magnitude(), 0.2f);
    // 25 steps of 0.02 s are 0.5 s, half of the 1 s blend, so the lens stands midway between 60
    // and 40.
    PhysicsSteps(world, 25);
    const Vector3 half = camObject.GetTransform().Position();
    EXPECT_NEAR(half.z, start.z + (40.0f - start.z) * 0.5f, 0.1f);
    EXPECT_NEAR(lens.fieldOfView, 50.0f, 0.1f);
    // Together with the 25 steps before, this makes 1.02 s, just past the end of the blend.
    PhysicsSteps(world, 26);
    EXPECT_FALSE(brain.IsBlending());
    // The test never switches CameraFollow off, so this also shows that its pull no longer reaches
    // the final picture.
    EXPECT_TRUE(Near(camObject.GetTransform().Position(), {0, 10, 40}));
    EXPECT_EQ(lens.fieldOfView, 40.0f);
}

}  // namespace
