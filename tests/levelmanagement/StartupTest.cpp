/*
 * Drives the components that start a game through engine frames in a test world and checks which
 * of them survive, what they log and what they leave in static state. Each test builds its own
 * World, adds components, then steps it, because start-up work and the removal of duplicates show
 * only after a frame. Objects that may be destroyed are held through Ref, which reads false once
 * its target is gone. The SDK flags, the registered instances and the game flow events are static,
 * so they are reached without going through the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelmanagement/GameFlowEvents.h"
#include "levelmanagement/Init.h"
#include "levelmanagement/PreserveInScenes.h"
#include "levelmanagement/ScreenFadeController.h"
#include "levelmanagement/SocialSdkInit.h"
#include "levelmanagement/UIDebugCanvas.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/testing/World.h"
#include "services/analytics/KanalyticsManager.h"

namespace {

using platform::Ref;
using platform::SceneObject;

// Both components exist before the first frame, so the step has to settle which one stays. The
// single log line shows that the duplicate did not run the initialisation a second time.
TEST(Init, InitialisesTheAnalyticsSdkOnceOnItsFirstFrame) {
    platform::testing::World world;
    world.Add<Init>("Init");
    // Held as a Ref because the step destroys this object; a plain reference would dangle by the
    // time it is checked.
    Ref<SceneObject> second = &world.Create("Second");
    second->AddComponent<Init>();
    EXPECT_FALSE(platform::AnalyticsSdk::IsInitialized());
    world.Step();
    EXPECT_TRUE(platform::AnalyticsSdk::IsInitialized());
    EXPECT_FALSE(second);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text, "<color=yellow>Analytics: initialising the SDK</color>");
}

TEST(SocialSdkInit, ActivatesAtLaunchAndOnEveryReturnFromTheBackground) {
    platform::testing::World world;
    SocialSdkInit& first = world.Add<SocialSdkInit>("Social");
    Ref<SceneObject> second = &world.Create("Second");
    second->AddComponent<SocialSdkInit>();
    EXPECT_FALSE(platform::SocialSdk::IsInitialized());
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 0);
    world.Step();  // the initialisation completes in a later frame
    EXPECT_TRUE(platform::SocialSdk::IsInitialized());
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 1);
    EXPECT_FALSE(second);
    EXPECT_EQ(SocialSdkInit::instance.Get(), &first);

    // Going into the background must leave the count alone; only the return raises it. The count
    // reads 0 before the first frame, 1 after it, 1 on pause and 2 on resume.
    world.GetEngine().AppPause(true);
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 1);
    world.GetEngine().AppPause(false);
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 2);
    // Dropping the duplicate is silent as well: nothing was logged in the whole run.
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

// Builds a fade controller with its canvas, image and camera as child objects, then stops game
// time. The world has to stay declared before `fade`, since members are initialised in that order
// and `fade` is created from the world.
struct FadeRig {
    platform::testing::World world;
    ScreenFadeController& fade = world.Add<ScreenFadeController>("Fade");
    int calls = 0;
    FadeRig() {
        SceneObject& ui = world.Create("Canvas", &fade.Owner());
        fade.canvas = &ui.AddComponent<platform::Canvas>();
        fade.fadeImg = &world.Create("Image", &ui).AddComponent<platform::UIImage>();
        fade.cam = &world.Create("Camera", &fade.Owner()).AddComponent<platform::Camera>();
        // Starts from a state no fade should leave: canvas and camera off, image half-transparent
        // white. Finding them shown and black later proves that the fade set them.
        fade.canvas->Enabled(false);
        fade.cam->Owner().SetActive(false);
        fade.fadeImg->color = platform::Color(1, 1, 1, 0.5f);
        // One frame runs at normal speed so the controller gets its start-up hooks; the time scale
        // drops to zero after that, so a fade can progress only on real time.
        world.Step();
        platform::Time::TimeScale(0.0f);
    }
    // Both parts must be on, so a half-hidden screen counts as not shown.
    bool Shown() const { return fade.canvas->Enabled() && fade.cam->Owner().ActiveSelf(); }
    float Alpha() const { return fade.fadeImg->color.a; }
};

TEST(ScreenFadeController, FadeInRunsOnRealTimeThenHidesFadeOutStaysCovered) {
    FadeRig rig;
    rig.fade.FadeIn(true, [&rig] {
        ++rig.calls;
        EXPECT_TRUE(rig.Shown());  // the callback comes before the canvas goes
    });
    EXPECT_TRUE(rig.Shown());
    EXPECT_EQ(rig.fade.fadeImg->color, platform::Color(0, 0, 0, 1));
    // 0.15 s lands inside the fade and 0.35 s in total lies past its end, so the test brackets the
    // duration instead of depending on the exact frame.
    rig.world.StepSeconds(0.15);
    EXPECT_GT(rig.Alpha(), 0.0f);
    EXPECT_LT(rig.Alpha(), 1.0f);
    EXPECT_EQ(rig.calls, 0);
    rig.world.StepSeconds(0.2);
    EXPECT_EQ(rig.calls, 1);
    EXPECT_EQ(rig.Alpha(), 0.0f);
    EXPECT_FALSE(rig.fade.canvas->Enabled());
    EXPECT_FALSE(rig.fade.cam->Owner().ActiveSelf());

    rig.fade.FadeOut([&rig] { ++rig.calls; });
    // The fade out is still unfinished after 0.35 s and done by 0.45 s; the second callback brings
    // the shared count from 1 to 2.
    rig.world.StepSeconds(0.35);
    EXPECT_EQ(rig.calls, 1);
    rig.world.StepSeconds(0.1);
    EXPECT_EQ(rig.calls, 2);
    EXPECT_EQ(rig.Alpha(), 1.0f);
    EXPECT_TRUE(rig.Shown());
    // About 0.8 s of frames have passed since the rig was built, yet game time holds just the one
    // 1/60 s frame from its constructor.
    EXPECT_EQ(rig.world.GetEngine().GameTime(), 1.0 / 60.0);  // game time stood still
}

// The duplicate's object may carry other things, here a child, so only the component is removed.
// The object still ends up in the persistent scene.
TEST(ScreenFadeController, ASecondLosesOnlyItsComponentAndItsObjectIsKept) {
    platform::testing::World world;
    ScreenFadeController& first = world.Add<ScreenFadeController>("First");
    SceneObject& other = world.Create("Other");
    world.Create("Child", &other);
    other.AddComponent<ScreenFadeController>();
    Ref<SceneObject> otherRef = &other;
    world.Step();
    ASSERT_TRUE(otherRef);
    EXPECT_EQ(otherRef->GetComponent<ScreenFadeController>(), nullptr);
    EXPECT_EQ(otherRef->ChildCount(), 1u);
    EXPECT_EQ(otherRef->GetScene(), &world.GetEngine().PersistentScene());
    EXPECT_EQ(ScreenFadeController::Instance.Get(), &first);
}

// Each kept-once component: a second one while the first lives loses its object (or, for the
// fade controller, only itself); once the first is gone, the next one registers anew.
TEST(StartupRegistration, SecondWhileTheFirstLivesThenAnewAfterItIsGone) {
    using Adder = platform::Component& (*)(SceneObject&);
    // One row per component. The lambdas capture nothing, so they convert to the plain function
    // pointer Adder; objectGoes says whether a duplicate takes its whole object with it.
    const struct {
        const char* name;
        Adder add;
        bool objectGoes;
    } rows[] = {
        {"Init", [](SceneObject& o) -> platform::Component& { return o.AddComponent<Init>(); },
         true},
        {"SocialSdkInit",
         [](SceneObject& o) -> platform::Component& { return o.AddComponent<SocialSdkInit>(); },
         true},
        {"ScreenFadeController",
         [](SceneObject& o) -> platform::Component& {
             return o.AddComponent<ScreenFadeController>();
         },
         false},
        {"PreserveInScenes",
         [](SceneObject& o) -> platform::Component& { return o.AddComponent<PreserveInScenes>(); },
         true},
        {"KanalyticsManager",
         [](SceneObject& o) -> platform::Component& {
             return o.AddComponent<Korvane::Analytics::KanalyticsManager>();
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::testing::World world;
        platform::Engine& engine = world.GetEngine();
        SceneObject& first = world.Create("First");
        row.add(first);
        Ref<SceneObject> firstRef = &first;
        SceneObject& second = world.Create("Second");
        world.Create("SecondChild", &second);
        Ref<platform::Component> secondComponent = &row.add(second);
        Ref<SceneObject> secondRef = &second;
        // First and second are both in place before any frame runs, and the one added first must
        // win.
        world.Step();
        ASSERT_TRUE(firstRef);
        EXPECT_EQ(firstRef->GetScene(), &engine.PersistentScene());
        // The component goes in every row; the object goes only where objectGoes is true. A
        // surviving object must keep its child and sit in the persistent scene.
        EXPECT_EQ(bool(secondRef), !row.objectGoes);
        EXPECT_FALSE(secondComponent);
        if (secondRef) {
            EXPECT_EQ(secondRef->ChildCount(), 1u);
            EXPECT_EQ(secondRef->GetScene(), &engine.PersistentScene());
        }

        // Destroyed at once rather than at the end of a frame, so the first is already gone when
        // the third is added and must not block it.
        engine.DestroyImmediate(*firstRef);
        SceneObject& third = world.Create("Third");
        Ref<platform::Component> thirdComponent = &row.add(third);
        Ref<SceneObject> thirdRef = &third;
        world.Step();
        ASSERT_TRUE(thirdRef);
        EXPECT_TRUE(thirdComponent);
        EXPECT_EQ(thirdRef->GetScene(), &engine.PersistentScene());

        SceneObject& fourth = world.Create("Fourth");
        Ref<platform::Component> fourthComponent = &row.add(fourth);
        world.Step();
        // Losing the fourth proves that the third really registered and did not merely survive.
        EXPECT_FALSE(fourthComponent);  // the third is the registered one now
    }
}

// Counts each event separately, so a button that raises the wrong one shows up.
struct FlowCount {
    int win = 0, lose = 0, skip = 0;
    void Win() { ++win; }
    void Lose() { ++lose; }
    void Skip() { ++skip; }
};

TEST(UIDebugCanvas, RaisesTheFlowAndWarnsWhenNoSkipIsWired) {
    using Korvane::Events::GameFlowEvents;
    platform::testing::World world;
    UIDebugCanvas& debug = world.Add<UIDebugCanvas>("Debug");
    debug.Debug_TriggerLevelComplete();  // no listeners: nothing
    FlowCount count;
    // The events are static and outlive this test, while `count` is a local, so both subscriptions
    // are taken back at the end; otherwise a later raise would call into a dead object.
    GameFlowEvents::OnLevelWin.Subscribe(&count, &FlowCount::Win);
    GameFlowEvents::OnLevelLose.Subscribe(&count, &FlowCount::Lose);
    debug.Debug_TriggerLevelComplete();
    debug.Debug_TriggerLevelLose();
    // Nothing listens to the skip call yet, so this press logs the one warning expected below. Win
    // and lose without listeners stay silent.
    debug.Debug_TriggerSkipLevel();
    EXPECT_EQ(count.win, 1);
    EXPECT_EQ(count.lose, 1);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, platform::LogLevel::Warning);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "<b>Debug panel: </b> no call set to Skip Level. Please assign a callback if Skip "
              "usage is intended");
    // With a listener wired the same press calls it and adds no second warning, so the log stays
    // at one line.
    debug.LevelSkipCall.AddListener(&count, &FlowCount::Skip);
    debug.Debug_TriggerSkipLevel();
    EXPECT_EQ(count.skip, 1);
    EXPECT_EQ(world.Log().Lines().size(), 1u);
    GameFlowEvents::OnLevelWin.Unsubscribe(&count, &FlowCount::Win);
    GameFlowEvents::OnLevelLose.Unsubscribe(&count, &FlowCount::Lose);
}

}  // namespace
