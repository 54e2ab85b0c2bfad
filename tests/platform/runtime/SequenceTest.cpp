/*
 * Drives coroutine sequences and delayed calls frame by frame and checks when they resume and what
 * ends them. Runner's sequences leave marks in its log or ping counter, and the tests compare
 * those marks after stepping the world. A sequence runs at once up to its first wait; after that
 * it advances only as frames pass, and it ends with its object's deactivation or its component's
 * destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Time.h"
#include "platform/testing/World.h"

namespace seq_test {

class Runner : public platform::Component {
    PLATFORM_OBJECT(Runner, platform::Component)

    std::vector<std::string> log;
    int pings = 0;
    bool logLate = false;

    platform::Sequence Timed(float seconds, bool real) {
        log.push_back("begin");
        if (real) {
            co_await platform::WaitRealSeconds{seconds};
        } else {
            co_await platform::WaitSeconds{seconds};
        }
        log.push_back("end");
    }
    platform::Sequence Forever() {
        for (;;) {
            ++pings;
            co_await platform::WaitSeconds{0.1f};
        }
    }
    platform::Sequence Child() {
        co_await platform::WaitSeconds{0.5f};
        log.push_back("child");
    }
    // Awaiting another sequence suspends this one until the child has finished, so "child" is
    // logged before "parent".
    platform::Sequence Parent() {
        co_await Child();
        log.push_back("parent");
    }
    platform::Sequence FrameEnd() {
        co_await platform::WaitEndOfFrame{};
        log.push_back("eof");
    }
    platform::Sequence DeactivatesItself() {
        co_await platform::WaitSeconds{0.1f};
        // Deactivation does not cut the coroutine off in the middle of a step: the next line still
        // runs, and the sequence ends at the following wait.
        Owner().SetActive(false);
        log.push_back("after-deactivate");
        co_await platform::WaitSeconds{0.1f};
        log.push_back("never");
    }
    void Ping() { ++pings; }

protected:
    void OnLateUpdate() override {
        if (logLate) log.push_back("late");
    }
};

void Runner::Reflect(platform::Reflector<Runner>& r) {
    // Invoke finds its target by this registered name, not by the C++ symbol.
    r.Method("Ping", &Runner::Ping);
}

}  // namespace seq_test

PLATFORM_REGISTER_TYPE(seq_test::Runner)

namespace platform::testing {
namespace {

using seq_test::Runner;

TEST(Sequence, WaitsFollowTheTimeScale) {
    struct Row {
        float scale;
        bool real;
        int framesToEnd;  // 1/60 s frames after the start; -1: never within 3 s
    };
    // One second of game time at scale 0.5 takes two real seconds, hence 120 frames; at scale 0 it
    // never passes. The real-time rows need 60 frames at each scale.
    const Row rows[] = {
        {1.0f, false, 60}, {0.5f, false, 120}, {0.0f, false, -1},
        {1.0f, true, 60},  {0.5f, true, 60},   {0.0f, true, 60},
    };
    for (const Row& row : rows) {
        World world;
        Runner& r = world.Add<Runner>("r");
        world.Step(1);
        Time::TimeScale(row.scale);
        r.StartSequence(r.Timed(1.0f, row.real));
        int ended = -1;
        // The cap of 180 frames, 3 s, lets the row with scale 0 finish with ended still at -1.
        for (int f = 1; f <= 180 && ended < 0; ++f) {
            world.Step(1);
            if (!r.log.empty() && r.log.back() == "end") ended = f;
        }
        EXPECT_EQ(ended, row.framesToEnd) << "scale " << row.scale << " real " << row.real;
    }
}

TEST(Sequence, RunsUntilFirstWaitWhenStarted) {
    World world;
    Runner& r = world.Add<Runner>("r");
    r.StartSequence(r.Timed(0.0f, false));
    EXPECT_EQ(r.log, std::vector<std::string>{"begin"});
    world.Step(1);
    EXPECT_EQ(r.log.back(), "end") << "a zero wait resumes on the next frame";
}

TEST(Sequence, StoppingRules) {
    World world;
    Runner& r = world.Add<Runner>("r");
    Engine& engine = world.GetEngine();

    SequenceHandle h = r.StartSequence(r.Forever());
    world.StepSeconds(0.5);
    r.Enabled(false);  // disabling keeps it running
    const int beforeDisable = r.pings;
    world.StepSeconds(0.5);
    EXPECT_GT(r.pings, beforeDisable);

    r.StopSequence(h);
    EXPECT_FALSE(engine.IsSequenceRunning(h));
    const int stopped = r.pings;
    world.StepSeconds(0.5);
    EXPECT_EQ(r.pings, stopped);

    r.StartSequence(r.Forever());
    r.Owner().SetActive(false);  // deactivation ends it
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
    // Reactivating the object must not bring the ended sequence back, so the ping count has to
    // stay still.
    r.Owner().SetActive(true);
    const int afterReactivate = r.pings;
    world.StepSeconds(0.5);
    EXPECT_EQ(r.pings, afterReactivate);

    r.StartSequence(r.Forever());
    engine.DestroyImmediate(r);
    EXPECT_EQ(engine.RunningSequenceCount(), 0u);
}

TEST(Sequence, DeactivatingItsOwnObjectEndsItAtTheNextWait) {
    World world;
    Runner& r = world.Add<Runner>("r");
    r.StartSequence(r.DeactivatesItself());
    world.StepSeconds(1.0);
    // The first wait ends at 0.1 s; a surviving sequence would log "never" near 0.2 s, well within
    // the second that was stepped.
    EXPECT_EQ(r.log, (std::vector<std::string>{"after-deactivate"}));
    EXPECT_EQ(world.GetEngine().RunningSequenceCount(), 0u);
}

TEST(Sequence, WaitsForAChildAndForTheEndOfTheFrame) {
    World world;
    Runner& r = world.Add<Runner>("r");
    world.Step(1);
    r.StartSequence(r.Parent());
    world.StepSeconds(1.0);
    EXPECT_EQ(r.log, (std::vector<std::string>{"child", "parent"}));

    r.log.clear();
    // Starting it outside a frame leaves it suspended at its wait, so the next step shows the
    // order: late update first, then the end of the frame.
    r.StartSequence(r.FrameEnd());
    r.logLate = true;
    world.Step(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"late", "eof"}));
}

TEST(Invoke, CallsAReflectedMethodLaterInGameTime) {
    World world;
    Runner& r = world.Add<Runner>("r");
    r.Invoke("Ping", 0.5f);
    EXPECT_TRUE(r.IsInvoking());
    world.StepSeconds(0.4);
    EXPECT_EQ(r.pings, 0);
    // The two steps total 0.6 s, past the 0.5 s delay; at 0.4 s the call was still pending.
    world.StepSeconds(0.2);
    EXPECT_EQ(r.pings, 1);
    EXPECT_FALSE(r.IsInvoking());

    r.Invoke("Ping", 0.1f);
    r.CancelInvoke();
    world.StepSeconds(0.5);
    EXPECT_EQ(r.pings, 1);

    r.Invoke("Nope", 0.1f);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "has no method 'Nope'"));
    EXPECT_FALSE(r.IsInvoking());
}

}  // namespace
}  // namespace platform::testing
