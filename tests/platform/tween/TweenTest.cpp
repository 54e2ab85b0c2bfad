/*
 * Runs tweens frame by frame in a test world and checks the values they write, the callbacks they
 * fire, the errors they log and how many stay active. A typical test starts a tween on a Transform
 * or, through TweenValue, on a Probe, steps the world with Advance or StepFrame, and compares the
 * result with figures worked out by hand. Spans are mostly binary fractions of a second, so tweens
 * reach their ends on an exact frame. Getters and setters reach plain locals through raw pointers,
 * so those locals must stay in place while the world steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/MathPrint.h"
#include "platform/runtime/Time.h"
#include "platform/testing/World.h"
#include "platform/tween/Tweens.h"
#include "support/AllocCounter.h"

namespace {

using namespace platform;
using platform::testing::World;

// A plain value to tween, owned by a real component so it can be destroyed.
struct Probe {
    float value = 0.0f;
    // Counts setter calls, since a value alone cannot show whether a tween wrote it again or left
    // it alone.
    int sets = 0;
};

// The target decides the tween's lifetime, what Kill matches and the name in errors; the number
// itself lives in the probe. The lambdas keep the probe's address, so a vector of probes must not
// grow while its tweens run.
Tween TweenValue(Component& target, Probe& probe, float to, float duration) {
    Probe* p = &probe;
    return Tweens::To(
        &target, [p] { return p->value; },
        [p](float v) {
            p->value = v;
            ++p->sets;
        },
        to, duration);
}

// Frames are cut to a third of a second, so longer spans are stepped in exact eighths.
void Advance(World& world, double seconds) {
    // The small bound stops a rounding leftover from adding an extra frame. 0.375 becomes three
    // frames of 0.125.
    while (seconds > 1e-9) {
        const double step = seconds < 0.125 ? seconds : 0.125;
        world.StepFrame(step);
        seconds -= step;
    }
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    if ((a - b).Magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(TweenEase, EachCurveAtStartMiddleAndEnd) {
    // Worked from the usual formulas: OutQuad is 1 - 0.5 * 0.5 = 0.75, InExpo is 2 to the power of
    // -5 = 0.03125, and InBounce is 1 minus OutBounce, 1 - 0.765625 = 0.234375. InBack is negative
    // because it first pulls away from the goal.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},        {Ease::OutQuad, 0.75f},      {Ease::InQuad, 0.25f},
        {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},
        {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},   {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f}, {Ease::InBack, -0.0876975f}, {Ease::InOutCirc, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // The ends are compared exactly: the bare InExpo formula gives 2 to the power of -10 at 0,
        // so the curve has to return a true 0 there.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        // Outside the unit range the curves are pinned to their ends.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 2.0f), 1.0f);
    }
}

TEST(TweenEase, TweensUseTheirEaseAndOutQuadByDefault) {
    World world;
    SceneObject& o = world.Create("o");
    const EaseCase cases[] = {{Ease::Linear, 0.5f},
                              {Ease::InOutSine, 0.5f},
                              {Ease::OutBounce, 0.765625f},
                              {Ease::InQuad, 0.25f}};
    std::vector<Probe> probes(5);
    for (size_t i = 0; i < 4; ++i) {
        probes[i].value = 2.0f;
        TweenValue(o.GetTransform(), probes[i], 6.0f, 1.0f).SetEase(cases[i].ease);
    }
    probes[4].value = 2.0f;
    TweenValue(o.GetTransform(), probes[4], 6.0f, 1.0f);  // default ease

    world.StepFrame(0.0);
    for (const Probe& p : probes)
        EXPECT_EQ(p.value, 2.0f);
    Advance(world, 0.5);
    // Halfway, a probe stands at 2 + 4 * atHalf: 4 for Linear, 5.0625 for OutBounce, 3 for InQuad,
    // and 5 for the default OutQuad below.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(probes[i].value, 2.0f + 4.0f * cases[i].atHalf, 1e-4f);
    EXPECT_NEAR(probes[4].value, 2.0f + 4.0f * 0.75f, 1e-4f);
    Advance(world, 0.5);
    for (const Probe& p : probes)
        EXPECT_EQ(p.value, 6.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenLoops, YoyoWaitsForItsDelayOnlyBeforeTheFirstLeg) {
    World world;
    Transform& t = world.Create("slider").GetTransform();
    t.Position({1, 0, 0});
    int starts = 0;
    int* s = &starts;
    Tweens::Move(t, {3, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnStart([s] { ++*s; });

    // (time, x) every quarter second.
    const float expected[] = {1.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 2.5f, 2.0f,
                              1.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 2.5f};
    // The delay uses up 0.5 s, the first leg reaches 3 at 1.5 s and the way back reaches 1 at 2.5
    // s. At 2.75 s x is already 1.5; a delay repeated before the third leg would still show 1.
    for (size_t i = 0; i < std::size(expected); ++i) {
        Advance(world, 0.25);
        SCOPED_TRACE(0.25 * double(i + 1));
        EXPECT_NEAR(t.Position().x, expected[i], 1e-4f);
    }
    EXPECT_EQ(starts, 1);
}

TEST(TweenLoops, RestartYoyoAndIncrementalEndings) {
    World world;
    SceneObject& o = world.Create("o");
    Probe restart, yoyo, pulse, incremental;
    restart.value = yoyo.value = incremental.value = 0.0f;
    pulse.value = 1.0f;
    TweenValue(o.GetTransform(), restart, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3);
    TweenValue(o.GetTransform(), yoyo, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo);
    // The coin pulse: grows and shrinks back twice, ending where it began.
    TweenValue(o.GetTransform(), pulse, 1.1f, 0.25f).SetLoops(4, LoopType::Yoyo);
    TweenValue(o.GetTransform(), incremental, 2.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);

    // 0.375 s is 1.5 cycles: Restart is half up again, Yoyo is half down, and Incremental, which
    // starts each cycle where the last ended, stands at 2 + 1 = 3.
    Advance(world, 0.375);  // middle of the second cycle
    EXPECT_NEAR(restart.value, 0.5f, 1e-5f);
    EXPECT_NEAR(yoyo.value, 0.5f, 1e-5f);
    EXPECT_NEAR(incremental.value, 3.0f, 1e-5f);
    Advance(world, 0.25);  // middle of the third
    EXPECT_NEAR(yoyo.value, 0.5f, 1e-5f);
    EXPECT_NEAR(incremental.value, 5.0f, 1e-5f);
    Advance(world, 0.125);
    // At 0.75 s the three-cycle tweens are over. An odd number of yoyo legs ends at the goal, 1,
    // while the pulse's four legs bring it back to its start.
    EXPECT_EQ(restart.value, 1.0f);
    EXPECT_EQ(yoyo.value, 1.0f);
    EXPECT_EQ(incremental.value, 6.0f);
    EXPECT_NEAR(pulse.value, 1.1f, 1e-5f);  // end of the third leg of four
    Advance(world, 0.25);
    EXPECT_EQ(pulse.value, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenLoops, IncrementalTurnsAboutUpReach720AfterTwoCycles) {
    World world;
    SceneObject& o = world.Create("spinner");
    Probe angle;
    TweenValue(o.GetTransform(), angle, 360.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);

    // The same turn on a tilted object: it spins about its own up axis.
    Transform& t = world.Create("tilted").GetTransform();
    // Tilted, the object's up axis differs from the world's, so a turn about the wrong axis would
    // move t.Up().
    t.LocalRotation(Quaternion::Euler(0, 0, 30));
    const Vector3 up = t.Up();
    const Quaternion start = t.LocalRotation();
    Tween turn = Tweens::TurnAroundUp(t, 360.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(2, LoopType::Incremental);

    Advance(world, 0.25);
    EXPECT_NEAR(angle.value, 90.0f, 1e-3f);
    // Multiplying on the right applies the turn in the object's own space, before the tilt.
    EXPECT_TRUE(Near(t.LocalRotation() * Vector3::Forward(),
                     start * Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward()));
    // 1.5 s in all is 360 + 180 = 540 degrees, which the rotation shows as 180.
    Advance(world, 1.25);
    EXPECT_NEAR(angle.value, 540.0f, 1e-3f);
    EXPECT_TRUE(Near(t.Up(), up));
    EXPECT_TRUE(Near(t.LocalRotation() * Vector3::Forward(),
                     start * Quaternion::AngleAxis(180, Vector3::Up()) * Vector3::Forward()));
    Advance(world, 0.5);
    EXPECT_EQ(angle.value, 720.0f);
    EXPECT_EQ(t.LocalRotation(), start);
    EXPECT_FALSE(turn.IsActive());
}

TEST(TweenLoops, EndlessIncrementalSpinKeepsAConstantRate) {
    World world;
    Transform& t = world.Create("spinner").GetTransform();
    Tweens::TurnAroundUp(t, 360.0f, 2.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // A tenth of the 2.5 s turn is 36 degrees, and the 250 s that follow are exactly 100 turns, so
    // the angle must come back to 36. One frame at 60 a second is 2.4 degrees, so even a single
    // lost frame breaks the 0.1 tolerance.
    Advance(world, 0.25);
    world.StepSeconds(250.0);  // a hundred turns at 60 frames a second
    EXPECT_NEAR(t.LocalEulerAngles().y, 36.0f, 0.1f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST(TweenRotation, RotateLocalTakesTheShortestWay) {
    World world;
    Transform& t = world.Create("o").GetTransform();
    t.LocalEulerAngles({0, 10, 0});
    Tweens::RotateLocal(t, {0, 280, 0}, 1.0f).SetEase(Ease::Linear);
    Advance(world, 0.5);
    // Half of the 90 degrees back from 10 is -35, read as 325; the long way would stand at 145.
    EXPECT_NEAR(t.LocalEulerAngles().y, 325.0f, 0.01f);  // 10 -> -80 through 0, not +270
    Advance(world, 0.5);
    EXPECT_NEAR(t.LocalEulerAngles().y, 280.0f, 0.01f);
}

TEST(TweenTime, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    World world;
    SceneObject& o = world.Create("fade");
    Probe real, game;
    int completed = 0;
    int* c = &completed;
    Time::TimeScale(0.0f);
    TweenValue(o.GetTransform(), real, 1.0f, 0.3f).SetUpdate(true).OnComplete([c] { ++*c; });
    TweenValue(o.GetTransform(), game, 1.0f, 0.3f);
    world.StepSeconds(0.3);
    EXPECT_EQ(real.value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(game.value, 0.0f);
    Time::TimeScale(1.0f);
    // None of its duration passed at scale zero, so the second tween needs its full 0.3 s from
    // here.
    world.StepSeconds(0.3);
    EXPECT_EQ(game.value, 1.0f);
}

TEST(TweenTime, ZeroDurationCompletesInTheNextPass) {
    World world;
    SceneObject& o = world.Create("o");
    Probe once, looped;
    std::vector<std::string> order;
    std::vector<std::string>* log = &order;
    TweenValue(o.GetTransform(), once, 4.0f, 0.0f)
        .OnStart([log] { log->push_back("start"); })
        .OnComplete([log] { log->push_back("complete"); });
    TweenValue(o.GetTransform(), looped, 4.0f, 0.0f).SetLoops(3, LoopType::Incremental);
    // All three cycles of the looped tween run in this single pass, 3 * 4 = 12, and the other
    // writes its goal once without first writing the start value.
    world.StepFrame(0.0);
    EXPECT_EQ(once.value, 4.0f);
    EXPECT_EQ(once.sets, 1);
    EXPECT_EQ(looped.value, 12.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
}

TEST(TweenStop, KillByTargetLeavesValuesAndFiresNoCompletion) {
    World world;
    SceneObject& a = world.Create("a");
    SceneObject& b = world.Create("b");
    Probe pa, pb, delayed;
    int completions = 0, starts = 0;
    int* c = &completions;
    int* s = &starts;
    TweenValue(a.GetTransform(), pa, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([c] { ++*c; });
    TweenValue(a.GetTransform(), delayed, 10.0f, 1.0f).SetDelay(1.0f).OnStart([s] { ++*s; });
    TweenValue(b.GetTransform(), pb, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([c] { ++*c; });
    Advance(world, 0.5);
    EXPECT_EQ(Tweens::Kill(&a), 0u);  // the object itself has no tweens, its transform has
    // The count covers the running tween and the one still waiting in its delay.
    EXPECT_EQ(Tweens::Kill(&a.GetTransform()), 2u);
    EXPECT_FALSE(Tweens::IsTweening(&a.GetTransform()));
    Advance(world, 1.0);
    EXPECT_NEAR(pa.value, 5.0f, 1e-4f);
    EXPECT_EQ(delayed.value, 0.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(pb.value, 10.0f);
    EXPECT_EQ(completions, 1);  // only b's
}

TEST(TweenStop, DestroyedTargetIsNeverTouchedAgain) {
    World world;
    SceneObject& doomed = world.Create("doomed");
    SceneObject& owner = world.Create("owner");
    SceneObject& keeper = world.Create("keeper");
    Probe onTarget, linked;
    int completions = 0;
    int* c = &completions;
    TweenValue(doomed.GetTransform(), onTarget, 1.0f, 1.0f).OnComplete([c] { ++*c; });
    // This tween's target survives; the link alone ties it to the lifetime of owner.
    TweenValue(keeper.GetTransform(), linked, 1.0f, 1.0f).SetLink(&owner).OnComplete([c] { ++*c; });
    world.Step(10);
    const int setsBefore = onTarget.sets;
    const int linkedBefore = linked.sets;
    // Destroy lets the coming frame run before the object goes, hence one more write below;
    // DestroyImmediate ends its tween before that frame.
    world.GetEngine().Destroy(doomed);
    world.GetEngine().DestroyImmediate(owner);
    // Two seconds outlast both one-second tweens, so one that survived would have completed.
    world.StepSeconds(2.0);
    EXPECT_EQ(onTarget.sets, setsBefore + 1);  // the frame that destroyed it still ran
    EXPECT_EQ(linked.sets, linkedBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenCallbacks, StartAndCompleteFrameTheValuesInOrder) {
    World world;
    SceneObject& o = world.Create("o");
    std::vector<std::string> order;
    struct Ctx {
        std::vector<std::string>* log;
        float value;
        Tween tween;
    } ctx{&order, 0.0f, {}};
    Ctx* x = &ctx;
    ctx.tween = Tweens::To(
                    &o.GetTransform(), [x] { return x->value; },
                    [x](float v) {
                        x->value = v;
                        // Logged in quarters as an integer: 0.5 appears as 2.
                        x->log->push_back("set " + std::to_string(int(v * 4)));
                    },
                    1.0f, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetDelay(0.25f)
                    .OnStart([x] { x->log->push_back("start"); })
                    .OnComplete([x] {
                        x->log->push_back("complete at " + std::to_string(int(x->value * 4)) +
                                          (x->tween.IsActive() ? " active" : " ended"));
                    });
    // Frame one uses up the delay, fires start and writes 0; frame two is halfway and writes 2;
    // frame three writes 4 and completes, with the handle already ended. Frame four must add
    // nothing.
    for (int i = 0; i < 4; ++i)
        world.StepFrame(0.25);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "set 0", "set 2", "set 4",
                                               "complete at 4 ended"}));
}

TEST(TweenCallbacks, TakeEngineCallbacksAndSurviveBeingStoppedFromTheSetter) {
    World world;
    SceneObject& o = world.Create("o");
    Probe p;
    int calls = 0;
    int* c = &calls;
    // A bound callback is skipped once its target is gone, like any Callback.
    Transform& listener = world.Create("listener").GetTransform();
    TweenValue(o.GetTransform(), p, 1.0f, 0.0f).OnComplete(Callback<>::Bind(&listener, [c] {
        ++*c;
    }));
    world.StepFrame(0.0);
    EXPECT_EQ(calls, 1);
    // A setter that stops its own tween on the final value: no completion.
    Transform* t = &o.GetTransform();
    Tweens::To(
        t, [] { return 0.0f; },
        [t](float v) {
            // Kill runs inside the setter, between the last write and the completion, so the call
            // count must stay at 1.
            if (v == 1.0f) Tweens::Kill(t);
        },
        1.0f, 0.25f)
        .OnComplete([c] { ++*c; });
    Advance(world, 0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenCallbacks, CompletionCanChainTheNextTweenOnTheSameTarget) {
    World world;
    Transform& t = world.Create("swing").GetTransform();
    struct Chain {
        Transform* t;
        void operator()() const {
            Tweens::TurnAroundUp(*t, 120.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
        }
    };
    Tweens::TurnAroundUp(t, -60.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Chain{&t});
    Advance(world, 0.5);
    EXPECT_NEAR(t.LocalEulerAngles().y, 300.0f, 0.01f);
    // The swing goes from -60 by +120 to 60 and back. The chained tween must use its first frame
    // in full: an eighth of a second lost would leave it 15 degrees short.
    Advance(world, 1.0);
    EXPECT_NEAR(t.LocalEulerAngles().y, 60.0f, 0.01f);
    Advance(world, 1.0);
    EXPECT_NEAR(t.LocalEulerAngles().y, 300.0f, 0.01f);
}

TEST(TweenErrors, BadSettingsAreReportedAndReplaced) {
    World world;
    SceneObject& o = world.Create("bad");
    Probe negative, looped;
    TweenValue(o.GetTransform(), negative, 3.0f, -1.0f).SetDelay(-2.0f).SetLoops(-7);
    // Endless cycles of no length would never leave the pass, so this one has to end after a
    // single cycle.
    TweenValue(o.GetTransform(), looped, 3.0f, 0.0f).SetLoops(-1);
    world.StepFrame(0.0);
    EXPECT_EQ(negative.value, 3.0f);
    EXPECT_EQ(looped.value, 3.0f);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "duration -1.000000 of a tween on 'bad'"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "delay -2.000000"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "loop count -7"));
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0u);  // endless at duration 0: once
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenValues, VectorsColoursAndRotationsThroughAccessors) {
    World world;
    SceneObject& o = world.Create("o");
    struct Values {
        Vector2 v2;
        Color color = Color::Black();
        Quaternion q;
        double wide = 1.0;
    } values;
    Values* x = &values;
    Transform* t = &o.GetTransform();
    Tweens::To(
        t, [x] { return x->v2; }, [x](Vector2 v) { x->v2 = v; }, {2, -4}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        t, [x] { return x->color; }, [x](const Color& c) { x->color = c; }, {1, 1, 1, 0}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        t, [x] { return x->q; }, [x](const Quaternion& q) { x->q = q; },
        Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    // An explicit value type: the getter's double is read as a float.
    Tweens::To<float>(
        t, [x] { return x->wide; }, [x](float v) { x->wide = v; }, 3.0f, 1.0f)
        .SetEase(Ease::Linear);
    Advance(world, 0.5);
    EXPECT_NEAR(values.v2.x, 1.0f, 1e-5f);
    EXPECT_NEAR(values.v2.y, -2.0f, 1e-5f);
    // Black starts at alpha 1 and the goal is white at alpha 0, so red rises and alpha falls to
    // the same 0.5.
    EXPECT_NEAR(values.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(values.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(values.q.EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(values.wide, 2.0, 1e-5);
}

TEST(TweenErrors, AThrowingSetterStopsOnlyItsTween) {
    World world;
    SceneObject& o = world.Create("thrower");
    Probe fine;
    Tweens::To(
        &o.GetTransform(), [] { return 0.0f; },
        [](float v) {
            // Throws once the value has left 0, that is, after the tween started moving.
            if (v > 0.0f) throw std::runtime_error("no");
        },
        1.0f, 1.0f);
    TweenValue(o.GetTransform(), fine, 1.0f, 1.0f);
    world.StepSeconds(1.0);
    EXPECT_EQ(fine.value, 1.0f);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'thrower'"));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenMemory, StartingAndRunningAllocateNothingOnceWarm) {
    World world;
    SceneObject& o = world.Create("o");
    std::vector<Probe> probes(200);
    int completions = 0;
    int* c = &completions;
    // The first round lets the tween storage grow to 200 at once; the 1 s step lets all of them
    // finish before the count starts.
    for (Probe& p : probes)
        TweenValue(o.GetTransform(), p, 1.0f, 0.5f).OnComplete([c] { ++*c; });
    world.StepSeconds(1.0);
    ASSERT_EQ(completions, 200);

    platform::testing::AllocCounter counter;
    for (Probe& p : probes) {
        TweenValue(o.GetTransform(), p, 0.0f, 0.5f)
            .SetEase(Ease::InOutSine)
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete([c] { ++*c; });
    }
    // Checked twice: here for starting the tweens, below for running and completing them.
    EXPECT_EQ(counter.Count(), 0u);
    // Two legs of 0.5 s need 60 frames at 60 a second; 80 leave room.
    world.Step(80);
    EXPECT_EQ(completions, 400);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
