/*
 * Checks the animator against a small popup whose clips, states and transitions are built in code.
 * The helper functions fill one asset record each, and Popup joins them into a controller with the
 * states Show, Hide and Gone. A test may edit those assets before the first step, then advances
 * fixed frames and compares poses, received events and log lines with values worked out by hand.
 * Two timing rules underlie the numbers: the first step only enters the default state at time 0,
 * and a state entered through a trigger also starts at 0 in the frame that takes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimTestTypes.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathPrint.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using animtest::Echo;
using animtest::Receiver;
using animtest::TestMaterial;
using animtest::TestRenderer;
using platform::testing::World;

// An empty component name aims the curve at the object itself, for its transform or active flag;
// otherwise the property is a field of the named component. Keys are time and value pairs.
AnimationCurve Curve(std::string path, std::string component, std::string property,
                     std::vector<AnimationKey> keys) {
    AnimationCurve c;
    c.path = std::move(path);
    c.component = std::move(component);
    c.property = std::move(property);
    c.keys = std::move(keys);
    return c;
}

// Sets both arguments, and the called method uses the one it takes: Mark reads the text, Count the
// number.
AnimationEvent Event(float time, std::string function, std::string text = {}, int number = 0) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.stringParameter = std::move(text);
    e.intParameter = number;
    return e;
}

AnimatorParameter Param(std::string name, AnimatorParameter::Kind kind) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.kind = kind;
    return p;
}

// An empty source state means the transition can leave any state, and an empty trigger means it
// waits for something else, such as the clip's end or a condition.
AnimatorTransition Transition(std::string from, std::string to, std::string trigger,
                              bool onClipEnd = false) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    t.onClipEnd = onClipEnd;
    return t;
}

// The clip may be null: the state is then valid but plays nothing, as Gone does.
AnimatorState State(std::string name, AnimationClip* clip, float speed = 1.0f) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = clip;
    s.speed = speed;
    return s;
}

// A popup: an animator with receivers on the root and a panel child whose position, alpha,
// material and active flag the clips drive.
struct Popup {
    // The world owns the objects, which are kept here as raw pointers and are usable only while it
    // lives. The popup itself owns the material, clips and controller.
    explicit Popup(World& world) {
        root = &world.Create("Popup");
        panel = &world.Create("Panel", root);
        // The two receivers on the root take the events. The one added to the panel serves as a
        // target for curves, so its fields change without any event.
        receiver = &root->AddComponent<Receiver>();
        echo = &root->AddComponent<Echo>();
        panelFields = &panel->AddComponent<Receiver>();
        material = std::make_unique<TestMaterial>();
        panel->AddComponent<TestRenderer>().material = material.get();

        show = std::make_unique<AnimationClip>();
        show->Name("show");
        // Turns the panel once per second and starts over, so a quarter of a second equals 90
        // degrees.
        show->loop = true;
        show->length = 1.0f;
        show->curves.push_back(Curve("Panel", "", "localEulerAngles.y", {{0, 0}, {1, 360}}));

        hide = std::make_unique<AnimationClip>();
        hide->Name("hide");
        hide->curves.push_back(Curve("Panel", "", "localPosition.y", {{0, 0}, {1, 10}}));
        hide->curves.push_back(Curve("Panel", "animtest::Receiver", "alpha", {{0, 1}, {1, 0}}));
        // The property path runs through the renderer's material reference into its colour, so the
        // curve changes the material asset. The last key lies at 0.5, and the value stays at 0.2
        // from there.
        hide->curves.push_back(
            Curve("Panel", "TestRenderer", "material.color.a", {{0, 1}, {0.5f, 0.2f}}));
        // Active is on or off, so the value is not blended: the panel stays on until the key at
        // 0.75 is reached.
        hide->curves.push_back(Curve("Panel", "", "active", {{0, 1}, {0.75f, 0}}));
        // The events are listed out of time order, with 0.5 before 0. The tests still expect
        // "begin" ahead of "half".
        hide->events.push_back(Event(0.5f, "Mark", "half"));
        hide->events.push_back(Event(0.0f, "Mark", "begin"));
        hide->events.push_back(Event(1.0f, "Count", "", 3));

        controller = std::make_unique<AnimatorController>();
        controller->Name("popup");
        controller->parameters = {Param("hide", AnimatorParameter::Kind::Trigger),
                                  Param("speed", AnimatorParameter::Kind::Float)};
        controller->states = {State("Show", show.get()), State("Hide", hide.get()),
                              State("Gone", nullptr)};
        // The trigger can start Hide from any state; Hide then moves on to Gone by itself when its
        // clip ends.
        controller->transitions = {Transition("", "Hide", "hide"),
                                   Transition("Hide", "Gone", "", true)};
        // The controller is assigned before any frame runs, so the first update already has its
        // default state to enter.
        animator = &root->AddComponent<Animator>();
        animator->controller = controller.get();
    }

    SceneObject* root;
    SceneObject* panel;
    Receiver* receiver;
    Echo* echo;
    Receiver* panelFields;
    Animator* animator;
    std::unique_ptr<TestMaterial> material;
    std::unique_ptr<AnimationClip> show, hide;
    std::unique_ptr<AnimatorController> controller;
};

TEST(Animator, TriggerEntersStateEvaluatesClipThenFiresEvents) {
    World world;
    Popup p(world);
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");
    // The first step entered Show at 0, so this one reaches 0.25 s, a quarter turn.
    world.StepFrame(0.25);
    EXPECT_NEAR(p.panel->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);

    p.animator->SetTrigger("hide");
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");  // taken in the next update
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Hide");
    // The frame that takes the trigger spends no time in Hide: the pose is the one at 0, and an
    // event at 0 fires at once, on both components that have a Mark method.
    EXPECT_EQ(p.panel->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_EQ(p.receiver->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(p.echo->log, (std::vector<std::string>{"echo begin"}));

    world.StepFrame(0.25);
    // At 0.25 s the position is a quarter of 10. The material's alpha is half way to its key at
    // 0.5, so 1 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(p.panel->GetTransform().LocalPosition().y, 2.5f, 1e-4f);
    EXPECT_NEAR(p.panelFields->alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(p.material->color.a, 0.6f, 1e-5f);
    world.StepFrame(0.25);
    EXPECT_EQ(p.receiver->log, (std::vector<std::string>{"begin", "half"}));
    EXPECT_NEAR(p.material->color.a, 0.2f, 1e-5f);
    EXPECT_TRUE(p.panel->ActiveSelf());
    world.StepFrame(0.25);
    EXPECT_FALSE(p.panel->ActiveSelf());  // the activation key at 0.75
    world.StepFrame(0.25);
    EXPECT_EQ(p.panel->GetTransform().LocalPosition().y, 10.0f);
    EXPECT_EQ(p.panelFields->alpha, 0.0f);
    EXPECT_EQ(p.receiver->count, 3);                    // the int argument of the event at 1.0
    EXPECT_EQ(p.animator->CurrentStateName(), "Gone");  // clip ended: same frame
    // One more frame after the end: the event at 1.0 must not fire a second time.
    world.StepFrame(0.25);
    EXPECT_EQ(p.receiver->count, 3);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning) + world.Log().Count(LogLevel::Error), 0u);
}

TEST(Animator, EventsSeeThePoseOfTheirFrame) {
    World world;
    Popup p(world);
    // Replaces the clip's own events, so the log can hold nothing but this one.
    p.hide->events = {Event(0.5f, "Mark", "at")};
    world.StepFrame(0.25);
    // Play enters the state right away, unlike a trigger, so the next two steps reach 0.25 and
    // 0.5.
    p.animator->Play("Hide");
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    ASSERT_EQ(p.receiver->log.size(), 1u);
    EXPECT_NEAR(p.panelFields->alpha, 0.5f, 1e-5f);  // already applied when "at" fired
}

TEST(Animator, UnknownNamesWarnOncePerNameAndAnimatorAndChangeNothing) {
    World world;
    Popup p(world);
    // Has the same object and asset names as the first popup, but its own animator, which must
    // give its own warning.
    Popup other(world);
    world.StepFrame(0.25);
    p.animator->SetTrigger("dance5");
    p.animator->SetTrigger("dance5");
    p.animator->SetFloat("hide", 2.0f);  // a trigger, not a float
    p.animator->SetTrigger("speed");     // a float, not a trigger
    other.animator->SetTrigger("dance5");
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");
    // Five calls give four warnings: the repeated "dance5" on the first animator is silent, while
    // the same name on the other one is reported again. Using a parameter of the wrong kind counts
    // as unknown.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning,
                                     "Animator on 'Popup': 'dance5' is not a trigger parameter of "
                                     "AnimatorController 'popup'; trigger ignored"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "'hide' is not a float parameter"));
    p.animator->Play("Nowhere");
    p.animator->Play("Nowhere");
    // Two failed Play calls add one warning, and the current state stays as it was.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 5u);
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");
}

TEST(Animator, LoopingClipFiresEventsEveryCycle) {
    World world;
    Popup p(world);
    p.show->events = {Event(0.5f, "Count", "", 1)};
    world.StepFrame(0.25);  // enters Show at 0
    // Twelve quarter-second steps make three full cycles, crossing 0.5 once in each. The state
    // time has wrapped and is back at 0.
    for (int i = 0; i < 12; ++i)
        world.StepFrame(0.25);
    EXPECT_EQ(p.receiver->count, 3);
    EXPECT_NEAR(p.animator->StateTime(), 0.0f, 1e-5f);
    // A long frame crossing several cycles still fires each of them.
    world.StepFrame(1.0 / 3.0);
    // The two steps end at 1/3 and 2/3, so 0.5 is crossed once more and the count goes from 3 to
    // 4.
    world.StepFrame(1.0 / 3.0);
    EXPECT_EQ(p.receiver->count, 4);
}

TEST(Animator, TurningOnRestartsInTheDefaultStateWithTriggersCleared) {
    World world;
    Popup p(world);
    // A default other than the first state, so that a restart can be told from simply falling back
    // to Show.
    p.controller->defaultState = "Gone";
    world.StepFrame(0.25);
    p.animator->SetTrigger("hide");
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Hide");
    // Switching the whole object off and on restarts the animator in Gone, where it would
    // otherwise still be playing Hide.
    p.root->SetActive(false);
    p.root->SetActive(true);
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Gone");
    // A trigger set after turning on and before the first update still counts.
    p.animator->Enabled(false);
    p.animator->Enabled(true);
    p.animator->SetTrigger("hide");
    // A single update both enters the default state and takes the waiting trigger, so Hide is
    // reached without an extra frame.
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Hide");
}

TEST(Animator, CycleOffsetParameterStartsTheClipPartWay) {
    World world;
    Popup p(world);
    p.controller->parameters.push_back(Param("Offset", AnimatorParameter::Kind::Float));
    p.controller->states[0].cycleOffsetParameter = "Offset";
    // Set before the first step because the offset is read when the state is entered. The entering
    // frame adds no time, so the state time is exactly the offset of 0.25, a quarter turn.
    p.animator->SetFloat("Offset", 0.25f);
    world.StepFrame(0.25);
    EXPECT_NEAR(p.animator->StateTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(p.panel->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
}

TEST(Animator, EventThatSwitchesItsObjectOffStopsTheClip) {
    World world;
    Popup p(world);
    // The first event switches off the animator's own object, which has to stop the clip before
    // the second event is due.
    p.hide->events = {Event(0.25f, "Off"), Event(0.5f, "Mark", "never")};
    world.StepFrame(0.25);
    p.animator->Play("Hide");
    world.StepFrame(0.25);
    EXPECT_FALSE(p.root->ActiveSelf());
    // Would carry the clip from 0.25 to 0.75, past the Mark at 0.5; the empty log shows that it
    // stood still.
    world.StepFrame(0.5);
    EXPECT_TRUE(p.receiver->log.empty());
    p.root->SetActive(true);
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");
}

TEST(Animator, ThrowingEventIsLoggedAndPlaybackGoesOn) {
    World world;
    Popup p(world);
    // The exception is caught and logged by the animator, so the later event still arrives in the
    // next step.
    p.hide->events = {Event(0.25f, "Throw"), Event(0.5f, "Mark", "after")};
    world.StepFrame(0.25);
    p.animator->Play("Hide");
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "event failed"));
    EXPECT_EQ(p.receiver->log, (std::vector<std::string>{"after"}));
}

TEST(Animator, BrokenCurvesAreReportedAndTheRestPlays) {
    World world;
    Popup p(world);
    p.hide->Name("broken");
    // The first five curves are each wrong in one way: missing object, unregistered type, colour
    // without an element, unknown field, vector without an axis. The last three are valid and must
    // still play.
    p.hide->curves = {
        Curve("Missing", "", "localPosition.x", {{0, 1}}),
        Curve("Panel", "NoSuchType", "alpha", {{0, 1}}),
        Curve("Panel", "animtest::Receiver", "tint", {{0, 1}}),
        Curve("Panel", "animtest::Receiver", "nothing", {{0, 1}}),
        Curve("Panel", "", "localPosition", {{0, 1}}),
        Curve("Panel", "animtest::Receiver", "tint.g", {{0, 1}, {1, 0}}),
        Curve("Panel", "animtest::Receiver", "count", {{0, 0}, {1, 10}}),
        Curve("Panel", "animtest::Receiver", "flag", {{0, 0}, {1, 1}}),
    };
    p.hide->Changed();
    world.StepFrame(0.25);
    p.animator->Play("Hide");
    // One error per broken curve, all reported by the time Play returns and before any frame of
    // Hide has run.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 5u);
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Error, "AnimationClip 'broken' curve 0: no object at path 'Missing'"));
    EXPECT_TRUE(
        world.Log().Contains(LogLevel::Error, "'NoSuchType' is not a registered component"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "name an element such as .a"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "has no field 'nothing'"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "needs an axis"));
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    // Half way through, the colour element is at 0.5 and the integer at 5.
    EXPECT_NEAR(p.panelFields->tint.g, 0.5f, 1e-5f);
    EXPECT_EQ(p.panelFields->count, 5);
    EXPECT_FALSE(p.panelFields->flag);  // bool keys hold until the next key
    world.StepFrame(0.25);
    world.StepFrame(0.25);
    EXPECT_TRUE(p.panelFields->flag);
}

TEST(Animator, ClipDataIsCheckedOnce) {
    AnimationClip clip;
    clip.Name("messy");
    // Three problems in one curve: keys out of order, one with a time that is not a number, and a
    // last key that belongs between the others.
    clip.curves.push_back(
        Curve("", "", "localPosition.x", {{1, 1}, {0, 0}, {std::nanf(""), 3}, {0.5f, 4}}));
    platform::LogCapture log;
    clip.Prepare();
    clip.Prepare();
    // The first Prepare reports two errors, one for the bad time and one for the order. The second
    // call adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    ASSERT_EQ(clip.curves[0].keys.size(), 3u);
    // The remaining keys in order are (0, 0), (0.5, 4) and (1, 1), so 0.25 lies half way to 4 and
    // gives 2. Before the first key and after the last, the end values hold.
    EXPECT_EQ(clip.curves[0].Evaluate(0.25f), 2.0f);
    EXPECT_EQ(clip.curves[0].Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(clip.curves[0].Evaluate(5.0f), 1.0f);
    EXPECT_EQ(clip.Length(), 1.0f);
}

TEST(AnimatorController, ValidationNamesEachProblem) {
    AnimatorController c;
    // The messages name the asset by this path, which is how a reader finds the broken file.
    c.AssetPath("anim/Broken");
    c.parameters = {Param("go", AnimatorParameter::Kind::Trigger),
                    Param("go", AnimatorParameter::Kind::Float),
                    Param("level", AnimatorParameter::Kind::Float)};
    c.states = {State("A", nullptr), State("B", nullptr)};
    c.defaultState = "C";
    // Has a condition, so it is not reported as a transition without a cause; the fault is that no
    // parameter is called "ghost".
    AnimatorTransition byCondition = Transition("A", "B", "");
    byCondition.conditions.push_back({"ghost", AnimatorCondition::Mode::Greater, 1.0f});
    // The messages number the transitions by their position in this list, from 0 to 4, and each
    // entry has a different problem.
    c.transitions = {Transition("A", "Z", "go"), Transition("Q", "B", "go"),
                     Transition("A", "B", "level"), Transition("A", "B", ""), byCondition};
    platform::LogCapture log;
    EXPECT_FALSE(c.Validate());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "AnimatorController 'anim/Broken': parameter 'go' is defined twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "default state 'C' is not a state"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition 0 goes to unknown state 'Z'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition 1 leaves unknown state 'Q'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition 2: 'level' is not a trigger parameter"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "transition 3 has no trigger, clip end or condition"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition 4: condition on 'ghost'"));
    // An unknown default state falls back to the first one, so the controller still has somewhere
    // to start.
    EXPECT_EQ(c.DefaultStateIndex(), 0);
}

TEST(Animator, ConditionsOnFloatsAndBoolsGateTransitions) {
    World world;
    Popup p(world);
    p.controller->parameters.push_back(Param("open", AnimatorParameter::Kind::Bool));
    AnimatorTransition t = Transition("Show", "Gone", "");
    // Both conditions have to hold at once. With "open" true and "speed" not yet set the animator
    // stays in Show; at 1.0, above the threshold of 0.5, it moves to Gone.
    t.conditions = {{"open", AnimatorCondition::Mode::IsTrue, 0.0f},
                    {"speed", AnimatorCondition::Mode::Greater, 0.5f}};
    p.controller->transitions.push_back(t);
    world.StepFrame(0.25);
    p.animator->SetBool("open", true);
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Show");
    p.animator->SetFloat("speed", 1.0f);
    world.StepFrame(0.25);
    EXPECT_EQ(p.animator->CurrentStateName(), "Gone");
    // Taking the transition does not use the values up; both can still be read afterwards.
    EXPECT_TRUE(p.animator->GetBool("open"));
    EXPECT_EQ(p.animator->GetFloat("speed"), 1.0f);
}

}  // namespace
