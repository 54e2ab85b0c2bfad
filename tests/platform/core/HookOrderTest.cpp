/*
 * Pins down the order in which the engine calls component hooks, and how many physics steps a
 * frame gets. Recorder components write "name:Hook" entries to one static journal while each case
 * builds objects and steps a world, and the whole journal is compared with the expected list.
 * Since that journal is shared, tests clear it before they start and again when done. Later tests
 * cover the clock seen by starting components, the cut after a long stall, the hook masks and the
 * teardown of a world.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Clone.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Time.h"
#include "platform/testing/World.h"

namespace platform::testing {
namespace {

using Journal = std::vector<std::string>;

struct HookCase {
    // Also becomes part of the test's name, so it has to be unique and hold no spaces or
    // punctuation.
    const char* name;
    // Builds the situation and steps the world; the journal is cleared before it runs.
    std::function<void(World&)> run;
    // The complete journal, so an extra entry fails a case just as a missing one does.
    Journal expected;
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

class HookOrder : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookOrder, RecordsExactSequence) {
    World world;  // 1/60 s frames, 0.02 s physics steps
    Recorder::Journal().clear();
    GetParam().run(world);
    EXPECT_EQ(Recorder::Journal(), GetParam().expected);
    Recorder::Journal().clear();
}

Recorder& Spawn(World& w, const char* name, SceneObject* parent = nullptr) {
    return w.Add<Recorder>(name, parent);
}

const HookCase kCases[] = {
    {"ObjectsInSceneAtStart",
     [](World& w) {
         Spawn(w, "a");
         Spawn(w, "b");
         // Create and Enable run per object as it is added, but from Start on each hook goes
         // through both objects before the next begins. A frame of 0.02 s holds exactly one
         // physics step.
         w.StepFrame(0.02);
     },
     {"a:Create", "a:Enable", "b:Create", "b:Enable", "a:Start", "b:Start", "a:Physics",
      "b:Physics", "a:Update", "b:Update", "a:Late", "b:Late"}},

    {"InstantiatedDuringUpdateStartsNextFrame",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         a.onUpdate = [&w](Recorder& self) {
             self.onUpdate = nullptr;
             Spawn(w, "n");
         };
         // The frames add up to 0.02 s, so the physics step falls into the second. The object made
         // during the first update gets neither Late nor Start in that frame.
         w.StepFrame(0.01);
         w.StepFrame(0.01);
     },
     {"a:Create", "a:Enable", "a:Start", "a:Update", "n:Create", "n:Enable", "a:Late", "n:Start",
      "a:Physics", "n:Physics", "a:Update", "n:Update", "a:Late", "n:Late"}},

    {"InstantiatedDuringPhysicsStepJoinsNextStep",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         a.onPhysicsStep = [&w](Recorder& self) {
             self.onPhysicsStep = nullptr;
             Spawn(w, "n");
         };
         // 0.04 s holds two steps. The object made in the first is started before the second and
         // takes part in it, and then in the update of the same frame.
         w.StepFrame(0.04);
     },
     {"a:Create", "a:Enable", "a:Start", "a:Physics", "n:Create", "n:Enable", "n:Start",
      "a:Physics", "n:Physics", "a:Update", "n:Update", "a:Late", "n:Late"}},

    {"DisableThenEnableDoesNotStartAgain",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         w.StepFrame(0.01);
         Recorder::Journal().clear();
         // The second frame, which completes 0.02 s and runs the physics step, passes while the
         // component is off, so no Physics entry appears. The third frame, at 0.03 s, has no step
         // due.
         a.Enabled(false);
         w.StepFrame(0.01);
         a.Enabled(true);
         w.StepFrame(0.01);
     },
     {"a:Disable", "a:Enable", "a:Update", "a:Late"}},

    {"DisabledBeforeFirstFrameStartsWhenEnabled",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         // Create and Enable have already run at the moment of adding; only Start waits for a
         // frame in which the component is enabled.
         a.Enabled(false);
         w.StepFrame(0.01);
         a.Enabled(true);
         w.StepFrame(0.01);
     },
     {"a:Create", "a:Enable", "a:Disable", "a:Enable", "a:Start", "a:Physics", "a:Update",
      "a:Late"}},

    {"DeactivatingParentDisablesChildren",
     [](World& w) {
         Recorder& p = Spawn(w, "p");
         Spawn(w, "c", &p.Owner());
         w.StepFrame(0.01);
         Recorder::Journal().clear();
         p.Owner().SetActive(false);
         w.StepFrame(0.01);
         // No frame follows, so the last two entries show that enabling reaches the child inside
         // this call.
         p.Owner().SetActive(true);
     },
     {"p:Disable", "c:Disable", "p:Enable", "c:Enable"}},

    {"CreatedInactiveRunsCreateOnFirstActivation",
     [](World& w) {
         SceneObject& o = w.Create("a");
         // Made inactive before the component is added, so even Create is held back. It runs on
         // activation, together with Enable.
         o.SetActive(false);
         o.AddComponent<Recorder>();
         w.StepFrame(0.01);
         o.SetActive(true);
         w.StepFrame(0.01);
     },
     {"a:Create", "a:Enable", "a:Start", "a:Physics", "a:Update", "a:Late"}},

    {"DeferredDestructionAtEndOfFrame",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         Spawn(w, "c", &a.Owner());
         w.StepFrame(0.01);
         Recorder::Journal().clear();
         // Destroy only marks the object: both recorders still get their Late call. At the end of
         // the frame parent and child are first both disabled and then both destroyed, and the
         // third frame adds nothing.
         a.onUpdate = [&w](Recorder& self) { w.GetEngine().Destroy(self.Owner()); };
         w.StepFrame(0.01);
         w.StepFrame(0.01);
     },
     {"a:Physics", "c:Physics", "a:Update", "c:Update", "a:Late", "c:Late", "a:Disable",
      "c:Disable", "a:Destroy", "c:Destroy"}},

    {"ImmediateDestruction",
     [](World& w) {
         Recorder& a = Spawn(w, "a");
         Recorder& b = Spawn(w, "b");
         w.StepFrame(0.01);
         Recorder::Journal().clear();
         // The hooks run inside the calls, one target finished before the next. The first call
         // takes a whole object, the second only a component.
         w.GetEngine().DestroyImmediate(a.Owner());
         w.GetEngine().DestroyImmediate(b);
         w.StepFrame(0.01);
     },
     {"a:Disable", "a:Destroy", "b:Disable", "b:Destroy"}},

    {"ClonedHierarchyRunsCreationHooksParentFirst",
     [](World& w) {
         Recorder& p = Spawn(w, "p");
         Spawn(w, "c", &p.Owner());
         // Inactive, so the copy is born inactive too and stays silent until SetActive. Then the
         // parent runs Create and Enable before the child does, and only the root's name gains
         // "(Clone)".
         p.Owner().SetActive(false);
         Recorder::Journal().clear();
         SceneObject& copy = Instantiate(p.Owner());
         copy.SetActive(true);
     },
     {"p(Clone):Create", "p(Clone):Enable", "c:Create", "c:Enable"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, HookOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSteps, FrameLengthDecidesStepsBeforeUpdates) {
    struct Row {
        double frame;
        std::vector<int> stepsPerFrame;
    };
    // Time left over carries into the next frame. At 0.005 s a step is due every fourth frame; at
    // 0.05 s the first frame runs 2 steps and keeps 0.01 s, so the next has 0.06 s and runs 3.
    const Row rows[] = {
        {0.005, {0, 0, 0, 1, 0, 0, 0, 1}},
        {0.02, {1, 1, 1, 1}},
        {0.05, {2, 3, 2, 3}},
    };
    for (const Row& row : rows) {
        World world;
        Recorder& a = world.Add<Recorder>("a");
        (void)a;
        std::vector<int> steps;
        for (size_t f = 0; f < row.stepsPerFrame.size(); ++f) {
            Recorder::Journal().clear();
            world.StepFrame(row.frame);
            int physics = 0;
            for (const std::string& e : Recorder::Journal()) {
                if (e == "a:Physics") ++physics;
                // Stopping here leaves out any step that came after the update, so a wrong order
                // makes the count too low.
                if (e == "a:Update") break;  // every step comes before the update
            }
            steps.push_back(physics);
        }
        EXPECT_EQ(steps, row.stepsPerFrame) << "frame " << row.frame;
    }
    Recorder::Journal().clear();
}

}  // namespace

class ClockStarter : public Component {
    PLATFORM_OBJECT(ClockStarter, Component)

public:
    // Starts at a time no frame can have, so a hook that did not run is told apart from one that
    // ran at 0.
    double at = -1.0;
    TraceStamp stamp;

protected:
    void OnStart() override {
        // Both clocks are read inside the hook, because the test can only look once the frame is
        // over.
        at = Time::GameTime();
        stamp = TraceStamp::Now();
    }
};
void ClockStarter::Reflect(Reflector<ClockStarter>&) {}

namespace {

// A component started in a frame reads that frame's clock, as do trace records it writes.
TEST(FrameClock, StartsOfAFrameReadItsTime) {
    World world;
    world.StepFrame(0.02);
    world.StepFrame(0.02);
    ClockStarter& s = world.Add<ClockStarter>("late");
    world.StepFrame(0.03);
    // 0.02 + 0.02 + 0.03 = 0.07: the clock moves on before the Start hooks of the frame run.
    EXPECT_NEAR(s.at, 0.07, 1e-6);  // not 0.04, the frame before
    EXPECT_EQ(s.stamp.frame, world.GetEngine().FrameCount());
    EXPECT_NEAR(s.stamp.time, 0.07, 1e-9);
}

TEST(PhysicsSteps, LongStallIsCutNotReplayed) {
    World world;
    world.Add<Silent>("s");
    world.StepFrame(10.0);  // clamped to a third of a second (16.7 steps), cut at 8
    EXPECT_EQ(world.GetEngine().PhysicsStepsLastFrame(), 8);
    // Game time takes the whole clamped third of a second, although the eight steps cover only
    // 0.16 s of it. The value is computed as a float first, because the limit is one.
    EXPECT_DOUBLE_EQ(world.GetEngine().GameTime(), double(1.0f / 3.0f));
    // The 8.7 steps not run are dropped, not replayed: one step for one step's time.
    world.StepFrame(0.02);
    EXPECT_EQ(world.GetEngine().PhysicsStepsLastFrame(), 1);
    world.StepFrame(0.02);
    EXPECT_EQ(world.GetEngine().PhysicsStepsLastFrame(), 1);
}

TEST(Hooks, ComponentOverridingNothingIsNeverListed) {
    // The mask has one bit per hook that the type overrides, so a type that overrides none has 0
    // and is left out of the per-frame lists.
    EXPECT_EQ(Silent::StaticType().hookMask, 0u);
    const uint32_t mask = Recorder::StaticType().hookMask;
    EXPECT_TRUE(mask & hooks::kUpdate);
    EXPECT_TRUE(mask & hooks::kDestroy);
    EXPECT_FALSE(mask & hooks::kAppQuit);
}

TEST(Hooks, TeardownDisablesAndDestroysEverything) {
    Recorder::Journal().clear();
    {
        // The inner scope ends the world's life while the journal can still be read, since
        // teardown happens in its destructor.
        World world;
        world.Add<Recorder>("a");
        SceneObject& kept = world.Create("k");
        kept.AddComponent<Recorder>();
        world.GetEngine().KeepAcrossLoads(kept);
        world.Step(1);
        // Drops the entries of creation and of the first frame, so that what remains is written by
        // the teardown alone.
        Recorder::Journal().clear();
    }
    // The object kept across loads is torn down too, after the one in the ordinary scene, and each
    // is disabled before it is destroyed.
    EXPECT_EQ(Recorder::Journal(), (Journal{"a:Disable", "a:Destroy", "k:Disable", "k:Destroy"}));
    Recorder::Journal().clear();
}

}  // namespace
}  // namespace platform::testing

PLATFORM_REGISTER_TYPE(platform::testing::ClockStarter)
