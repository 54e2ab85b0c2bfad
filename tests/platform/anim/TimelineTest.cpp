/*
 * Plays timelines in a test world and checks what their tracks do to animators, objects and
 * cameras. Small builders make clips, tracks and a controller; a TimelinePlayer binds each track
 * to a target and moves its clock by the length of each frame. A camera track hands its current
 * shot to a CameraBrain, which blends the real camera towards a virtual one and falls back to the
 * live camera of highest priority when no shot holds it. Frames are mostly 0.125 or 0.25 s, which
 * binary floating point holds exactly, so clip borders are hit without rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnimTestTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/math/MathPrint.h"
#include "platform/testing/World.h"
#include "support/AllocCounter.h"

namespace {

using namespace platform;
using animtest::FakeCamera;
using platform::testing::World;

TimelineClip Clip(float start, float duration) {
    TimelineClip c;
    c.start = start;
    c.duration = duration;
    return c;
}

// `camera` is the name of an exposed reference, not of an object: the player looks it up among the
// values given to SetReferenceValue. `blendIn` is in seconds, and 0 makes a cut.
TimelineClip Shot(float start, float duration, std::string camera, float blendIn) {
    TimelineClip c = Clip(start, duration);
    c.camera = std::move(camera);
    c.blendIn = blendIn;
    return c;
}

TimelineTrack Track(std::string name, TimelineTrack::Kind kind, std::vector<TimelineClip> clips) {
    TimelineTrack t;
    t.name = std::move(name);
    t.kind = kind;
    t.clips = std::move(clips);
    return t;
}

// Idle by default; "dance" from anywhere to Dance; Gone only by Play.
std::unique_ptr<AnimatorController> DanceController() {
    // The caller keeps the returned pointer for as long as its animators run, since they are
    // handed only the raw address.
    auto c = std::make_unique<AnimatorController>();
    c->parameters.push_back({});
    c->parameters[0].name = "dance";
    // The order matters: Idle comes first and is the state an animator begins in, and the
    // allocation test below reaches it as states[0].
    for (const char* name : {"Idle", "Dance", "Gone"}) {
        c->states.push_back({});
        c->states.back().name = name;
    }
    c->transitions.push_back({});
    c->transitions[0].to = "Dance";
    c->transitions[0].trigger = "dance";
    return c;
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    // Compares the distance between the points, not each axis, so the tolerance covers the whole
    // offset.
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(Timeline, OutputsListEachTrackWithItsStreamNameAndType) {
    TimelineAsset t;
    t.tracks = {Track("Camera", TimelineTrack::Kind::VirtualCamera, {}),
                Track("Crew", TimelineTrack::Kind::Animation, {}),
                Track("Confetti", TimelineTrack::Kind::Activation, {Clip(0, 3)})};
    ASSERT_EQ(t.OutputCount(), 3u);
    // The kind of a track decides which type it can drive: a brain, an animator, or the transform
    // of an object to switch on and off.
    const TypeInfo* expected[] = {&CameraBrain::StaticType(), &Animator::StaticType(),
                                  &Transform::StaticType()};
    for (size_t i = 0; i < 3; ++i) {
        const TimelineOutput o = t.Output(i);
        EXPECT_EQ(o.streamName, t.tracks[i].name);
        EXPECT_EQ(o.track, i);
        EXPECT_EQ(o.source, &t.tracks[i]);
        EXPECT_EQ(o.outputType, expected[i]);
    }
    // The duration comes from the end of the latest clip, 0 + 3 here; tracks without clips add
    // nothing.
    EXPECT_EQ(t.Duration(), 3.0f);
}

// Runs a one second timeline. The clock reads 0.125, 0.25, 0.5, 0.75 and 1.0 after the frames that
// follow Play, and each check sits on or next to a clip border.
TEST(Timeline, EachTrackDrivesWhatItIsBoundTo) {
    World world;
    auto controller = DanceController();
    TimelineAsset timeline;
    TimelineClip dance = Clip(0, 0.5f);
    dance.trigger = "dance";
    TimelineClip gone = Clip(0.5f, 0.5f);
    gone.state = "Gone";
    // Two tracks share the name Crew but get different targets, so bindings have to go by track
    // and not by name.
    timeline.tracks = {Track("Crew", TimelineTrack::Kind::Animation, {dance}),
                       Track("Crew", TimelineTrack::Kind::Animation, {gone}),
                       Track("Confetti", TimelineTrack::Kind::Activation, {Clip(0.25f, 0.5f)}),
                       Track("Unbound", TimelineTrack::Kind::Animation, {dance})};
    timeline.tracks[2].postPlayback = TimelineTrack::PostPlayback::Revert;

    Animator& first = world.Add<Animator>("first");
    Animator& second = world.Add<Animator>("second");
    first.controller = second.controller = controller.get();
    SceneObject& confetti = world.Create("confetti");
    TimelinePlayer& player = world.Add<TimelinePlayer>("director");
    player.timeline = &timeline;
    player.SetBinding(0, &first);           // a component
    player.SetBinding(1, &second.Owner());  // an object carrying one
    player.SetBinding(timeline.tracks[2], &confetti);
    int stops = 0;
    int* s = &stops;
    player.stopped.Subscribe(Callback<>::Bind(&player, [s] { ++*s; }));
    // A frame before Play lets the animators start, so that they are in Idle when the first
    // trigger arrives.
    world.StepFrame(0.125);

    player.Play();
    // Play applies the timeline at time 0 straight away: the confetti clip begins at 0.25, so the
    // object is switched off before any frame runs.
    EXPECT_FALSE(confetti.ActiveSelf());
    world.StepFrame(0.125);
    EXPECT_EQ(first.CurrentStateName(), "Dance");
    EXPECT_EQ(second.CurrentStateName(), "Idle");
    world.StepFrame(0.125);
    // The clock is at 0.25, and a clip's start belongs to the clip.
    EXPECT_TRUE(confetti.ActiveSelf());
    world.StepFrame(0.25);
    EXPECT_EQ(second.CurrentStateName(), "Gone");
    EXPECT_EQ(first.CurrentStateName(), "Dance");
    world.StepFrame(0.25);
    // The clip ends at 0.25 + 0.5 = 0.75 and its end is outside it, so the object is off again
    // while the timeline plays on.
    EXPECT_FALSE(confetti.ActiveSelf());
    EXPECT_TRUE(player.IsPlaying());
    world.StepFrame(0.25);
    EXPECT_EQ(player.State(), TimelinePlayer::PlayState::Stopped);
    EXPECT_TRUE(confetti.ActiveSelf());  // reverted to how it was before playing
    EXPECT_EQ(stops, 1);
    // The track named Unbound has no binding at all; it is skipped without a warning.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0u);
}

TEST(Timeline, WrapModesAndBadBindings) {
    World world;
    auto controller = DanceController();
    TimelineAsset timeline;
    TimelineClip dance = Clip(0, 0.25f);
    dance.state = "Dance";
    TimelineClip idle = Clip(0.25f, 0.25f);
    idle.state = "Idle";
    timeline.tracks = {Track("Crew", TimelineTrack::Kind::Animation, {dance, idle})};
    Animator& crew = world.Add<Animator>("crew");
    crew.controller = controller.get();
    TimelinePlayer& player = world.Add<TimelinePlayer>("director");
    player.Play();
    EXPECT_TRUE(
        world.Log().Contains(LogLevel::Warning, "TimelinePlayer on 'director' has no timeline"));

    player.timeline = &timeline;
    // The timeline has one track, so index 4 is refused with an error and binds nothing.
    player.SetBinding(4, &crew);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "track 4 is not a track of"));
    player.SetBinding(0, &world.Create("plain"));
    // The plain object has no Animator, so each of these two plays warns once. With the earlier
    // warning about the missing timeline that makes three.
    player.Play();
    player.Stop();
    player.Play();
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 3u);  // once per play, not per frame
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "which has no Animator"));

    player.SetBinding(0, &crew);
    player.wrapMode = TimelinePlayer::WrapMode::Loop;
    player.Play();
    EXPECT_EQ(crew.CurrentStateName(), "Dance");
    // The timeline lasts 0.5 s. Play shows Dance at 0, the first frame reaches 0.25 and Idle, the
    // second reaches 0.5, which wraps to 0 and Dance, and so on.
    for (const char* expected : {"Idle", "Dance", "Idle", "Dance", "Idle"}) {
        world.StepFrame(0.25);
        EXPECT_EQ(crew.CurrentStateName(), expected);
    }
    player.wrapMode = TimelinePlayer::WrapMode::Hold;
    // The loop left the clock at 0.25, so the first of these frames reaches the end. Hold then
    // pins the time at 0.5 and keeps the player in its playing state.
    for (int i = 0; i < 4; ++i)
        world.StepFrame(0.25);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0.5f);
}

// A camera rig: the real camera with a brain, three virtual cameras.
struct Rig {
    // Fills the world with the cameras and wires the player. The pointers kept here belong to
    // objects of that world, so it has to outlive the rig's use.
    explicit Rig(World& world) {
        SceneObject& main = world.Create("Main");
        lens = &main.AddComponent<FakeCamera>();
        brain = &main.AddComponent<CameraBrain>();
        // One second and a linear ease make a half-done blend the plain average of both ends,
        // which the tests can state as round numbers.
        brain->defaultBlend = 1.0f;
        brain->blendEase = Ease::Linear;
        a = &Place(world, "A", {0, 0, 0}, 40, 0);
        b = &Place(world, "B", {10, 0, 0}, 80, 0);
        // Wide has the highest priority, so it is what the brain shows whenever no shot is in
        // charge.
        wide = &Place(world, "Wide", {0, 5, 0}, 60, 20);
        d = &Place(world, "D", {0, 0, 8}, 50, 0);
        timeline.tracks = {Track("Camera", TimelineTrack::Kind::VirtualCamera,
                                 {Shot(0, 1, "ShotA", 0), Shot(1, 1, "ShotB", 0.5f)})};
        player = &world.Add<TimelinePlayer>("director");
        player->timeline = &timeline;
        // The track is bound to the brain, while the shots inside it find their cameras by the two
        // names below.
        player->SetBinding(0, brain);
        player->SetReferenceValue("ShotA", a);
        player->SetReferenceValue("ShotB", b);
    }
    static VirtualCamera& Place(World& world, const char* name, Vector3 at, float fov,
                                int priority) {
        VirtualCamera& v = world.Add<VirtualCamera>(name);
        v.GetTransform().Position(at);
        v.fieldOfView = fov;
        v.priority = priority;
        return v;
    }
    Vector3 Position() const { return brain->GetTransform().Position(); }

    FakeCamera* lens;
    CameraBrain* brain;
    VirtualCamera *a, *b, *wide, *d;
    TimelineAsset timeline;
    TimelinePlayer* player;
};

TEST(CameraBrain, FollowsShotsByExposedReferenceAndBlendsBetweenThem) {
    World world;
    Rig rig(world);
    world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.wide);  // highest priority, taken at once
    EXPECT_TRUE(Near(rig.Position(), {0, 5, 0}));
    EXPECT_EQ(rig.lens->fieldOfView, 60.0f);

    rig.player->Play();
    world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.a);  // blendIn 0: a cut
    EXPECT_TRUE(Near(rig.Position(), {0, 0, 0}));
    EXPECT_EQ(rig.lens->fieldOfView, 40.0f);
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    // The blend counts from the frame in which the brain takes the new shot, so that frame still
    // shows the pose of A.
    world.StepFrame(0.25);  // t = 1: shot B begins
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.b);
    EXPECT_TRUE(rig.brain->IsBlending());
    EXPECT_TRUE(Near(rig.Position(), {0, 0, 0}));
    world.StepFrame(0.25);
    // 0.25 s into a blend of 0.5 s is halfway: x is 5 between 0 and 10, and the field of view is
    // 60 between 40 and 80.
    EXPECT_TRUE(Near(rig.Position(), {5, 0, 0}));
    EXPECT_NEAR(rig.lens->fieldOfView, 60.0f, 1e-4f);
    world.StepFrame(0.25);
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_TRUE(Near(rig.Position(), {10, 0, 0}));
    EXPECT_EQ(rig.brain->FieldOfView(), 80.0f);
    world.StepFrame(0.25);
    world.StepFrame(0.25);  // t = 2: the timeline ends and releases its shot
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.wide);
    // The release frame began a blend from B back to Wide. Two quarter seconds are half of the
    // default second: halfway from (10, 0, 0) to (0, 5, 0) is (5, 2.5, 0).
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    EXPECT_TRUE(Near(rig.Position(), {5, 2.5f, 0}));  // default blend of one second
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    EXPECT_TRUE(Near(rig.Position(), {0, 5, 0}));

    // The same timeline with another camera behind the reference.
    rig.player->SetReferenceValue("ShotB", rig.d);
    // Only the value behind the name changed, not the clip. Six frames reach t = 1.5, where the
    // half second blend into ShotB is over.
    rig.player->Play();
    for (int i = 0; i < 6; ++i)
        world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.d);
    EXPECT_TRUE(Near(rig.Position(), {0, 0, 8}));
}

TEST(CameraBrain, UnresolvedShotWarnsAndKeepsThePriorityCamera) {
    World world;
    Rig rig(world);
    rig.player->SetReferenceValue("ShotA", nullptr);
    rig.player->Play();
    // The clock reaches 0.75, so ShotA is the current shot in all three frames, yet the missing
    // camera is reported once.
    for (int i = 0; i < 3; ++i)
        world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.wide);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "exposed reference 'ShotA'"));
    // A live camera of higher priority takes over; one switched off drops out.
    rig.d->priority = 30;
    // Stopping rules out the timeline, so from here priority alone decides: 30 for D beats 20 for
    // Wide.
    rig.player->Stop();
    world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.d);
    rig.d->Owner().SetActive(false);
    world.StepFrame(0.25);
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.wide);
}

TEST(CameraBrain, LeavesARigAloneAndBlendsFromItsPoseIntoTheFirstShot) {
    World world;
    SceneObject& main = world.Create("Main");
    FakeCamera& lens = main.AddComponent<FakeCamera>();
    lens.fieldOfView = 50.0f;
    CameraBrain& brain = main.AddComponent<CameraBrain>();
    brain.blendEase = Ease::Linear;
    // The win camera sits disabled, so it is no live camera and cannot pull the real one.
    VirtualCamera& win = world.Add<VirtualCamera>("Win");
    win.GetTransform().Position({10, 0, 0});
    win.fieldOfView = 70.0f;
    // Disabling the component takes the camera out of the choice by priority, but a shot that
    // names it can still use it, as the checks after Play show.
    win.Enabled(false);
    TimelineAsset timeline;
    timeline.tracks = {
        Track("Camera", TimelineTrack::Kind::VirtualCamera, {Shot(0, 5, "WinShot", 1.0f)})};
    TimelinePlayer& player = world.Add<TimelinePlayer>("director");
    player.timeline = &timeline;
    player.SetBinding(0, &brain);
    player.SetReferenceValue("WinShot", &win);

    // With no live camera the brain writes nothing, so a position set by someone else survives the
    // frame. The last one, x = 4, becomes the start of the blend below.
    for (float x : {1.0f, 2.0f, 4.0f}) {  // a rig moves the camera; the brain keeps off
        main.GetTransform().Position({x, 0, 0});
        world.StepFrame(0.25);
        EXPECT_TRUE(Near(main.GetTransform().Position(), {x, 0, 0}));
        EXPECT_EQ(brain.ActiveCamera(), nullptr);
    }
    player.Play();
    // The clip clock is already at 0.25 but the blend has only just begun, so position and field
    // of view are still those the rig left behind.
    world.StepFrame(0.25);
    EXPECT_EQ(brain.ActiveCamera(), &win);
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_TRUE(Near(main.GetTransform().Position(), {4, 0, 0}));
    EXPECT_EQ(lens.fieldOfView, 50.0f);
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    // Half of the one second blend: 4 + (10 - 4) / 2 = 7, and the field of view is 50 + (70 - 50)
    // / 2 = 60.
    EXPECT_TRUE(Near(main.GetTransform().Position(), {7, 0, 0}));
    EXPECT_NEAR(lens.fieldOfView, 60.0f, 1e-4f);
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_TRUE(Near(main.GetTransform().Position(), {10, 0, 0}));
    EXPECT_EQ(lens.fieldOfView, 70.0f);
    // The shot's camera on an inactive object is no camera: the brain lets go again.
    win.Owner().SetActive(false);
    world.StepFrame(0.25);
    EXPECT_EQ(brain.ActiveCamera(), nullptr);
}

// A win shot from the front of a crew the rig followed from behind: a half turn. Along the
// shorter arc the view would swing sideways, across whatever stands beside the crew.
TEST(CameraBrain, BlendIntoALookingCameraKeepsItsSubjectAhead) {
    // Runs the same move both ways. The second pass shows that the shorter arc does lose the crew,
    // so the first pass could not succeed by the layout alone.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeps the subject" : "shorter arc");
        World world;
        SceneObject& main = world.Create("Main");
        main.AddComponent<FakeCamera>();
        CameraBrain& brain = main.AddComponent<CameraBrain>();
        brain.blendEase = Ease::Linear;
        brain.defaultBlend = 1.0f;
        brain.blendKeepsSubject = keep;
        Transform& crew = world.Create("crew").GetTransform();
        crew.Position({0, 0.5f, 0});
        main.GetTransform().Position({0, 6, -8});
        main.GetTransform().LookAt(crew.Position());
        // The brain needs a frame before the virtual camera exists; otherwise it would take that
        // camera at once, as its first, with no blend to measure.
        world.StepFrame(0.1);  // the rig's camera, no virtual one yet
        VirtualCamera& win = world.Add<VirtualCamera>("Win");
        win.GetTransform().Position({3, 2, 6});
        win.lookAt = &crew;
        float worst = 1.0f;
        // The blend takes one second, ten frames of 0.1 s after the one that begins it, so twelve
        // leave a frame spare.
        for (int i = 0; i < 12; ++i) {
            world.StepFrame(0.1);
            const Transform& t = main.GetTransform();
            const Vector3 toCrew = (crew.Position() - t.Position()).Normalized();
            // The dot product of two unit vectors is the cosine of the angle between them, so the
            // minimum marks the frame in which the view was furthest off the crew. Above 0.9999 is
            // within one degree; below 0.9 is more than 25 degrees off.
            worst = std::min(worst, Vector3::Dot(t.Forward(), toCrew));
        }
        EXPECT_FALSE(brain.IsBlending());
        EXPECT_TRUE(Near(main.GetTransform().Position(), {3, 2, 6}));
        if (keep)
            EXPECT_GT(worst, 0.9999f);
        else
            EXPECT_LT(worst, 0.9f);
    }
}

TEST(CameraBrain, PlayingAnimatorsTimelinesAndBlendsAllocateNothingPerFrame) {
    World world;
    Rig rig(world);
    // A third shot from t = 2, lasting 100 s, keeps the timeline playing beyond the measured time
    // and adds a second blended change.
    rig.timeline.tracks[0].clips.push_back(Shot(2, 100, "ShotA", 1.0f));
    auto controller = DanceController();
    AnimationClip loop;
    loop.loop = true;
    loop.length = 0.5f;
    AnimationCurve spin;
    spin.property = "localEulerAngles.y";
    spin.keys = {{0, 0}, {0.5f, 90}};
    loop.curves.push_back(spin);
    AnimationEvent beat;
    beat.time = 0.25f;
    beat.function = "Mark";
    beat.stringParameter = "beat";
    loop.events.push_back(beat);
    controller->states[0].clip = &loop;
    Animator& dancer = world.Add<Animator>("dancer");
    auto& receiver = dancer.Owner().AddComponent<animtest::Receiver>();
    // Reserved up front, so that the receiver's own log does not grow during the count and spoil
    // it.
    receiver.log.reserve(1000);
    dancer.controller = controller.get();
    rig.player->Play();
    // Ten warm-up frames take the one-time work of starting and first playing out of the count.
    // They cover about 0.17 s, so the first beat at 0.25 s still falls into the measured part.
    world.Step(10);

    platform::testing::AllocCounter counter;
    world.Step(240);  // shot changes, blends, clip loops and events
    EXPECT_EQ(counter.Count(), 0u);
    // The run ends near 4.17 s: beats fall at 0.25, 0.75 and so on up to 3.75, which makes eight,
    // and the next would come at 4.25.
    EXPECT_EQ(receiver.log.size(), 8u);  // a beat every half second for four seconds
    EXPECT_EQ(rig.brain->ActiveCamera(), rig.a);
}

TEST(VirtualCamera, FollowsAndLooksAtTargets) {
    World world;
    VirtualCamera& cam = world.Add<VirtualCamera>("cam");
    Transform& crew = world.Create("crew").GetTransform();
    Transform& gate = world.Create("gate").GetTransform();
    crew.Position({1, 0, 2});
    gate.Position({1, 3, 12});
    cam.follow = &crew;
    cam.followOffset = {0, 3, -8};
    cam.lookAt = &gate;
    // Pose is worked out on request from the targets, so no frame has to run. The crew is not
    // rotated, so the offset simply adds: (1, 0, 2) + (0, 3, -8) = (1, 3, -6).
    const CameraPose pose = cam.Pose();
    EXPECT_TRUE(Near(pose.position, {1, 3, -6}));
    EXPECT_TRUE(Near(pose.rotation * Vector3::Forward(), {0, 0, 1}));
    // Without a follow target the camera's own transform gives the position, while lookAt still
    // turns it: from (1, 0, 9) to the gate at (1, 3, 12) is (0, 3, 3).
    cam.follow.Reset();
    cam.GetTransform().Position({1, 0, 12 - 3});
    EXPECT_TRUE(Near(cam.Pose().rotation * Vector3::Forward(), Vector3(0, 3, 3).Normalized()));
}

}  // namespace
