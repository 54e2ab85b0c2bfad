/*
 * Drives buttons with synthetic pointer input and checks which one takes the press, which one
 * reports a click and whether the UI claims the pointer. The fixture puts three buttons in one
 * canvas, and a listener on each appends its object's name to a shared list, so tests can compare
 * both the receivers and their order. Pushed input takes effect when the world steps, so state
 * changed during a press needs a step before the release to be noticed. The tests outside the
 * fixture build their own worlds, one to count allocations and one to compare the raycast with a
 * walk over the draw list.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "UITestKit.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Trace.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "support/AllocCounter.h"

namespace uitest {

// Counts clicks, reached through wired data entries as a designer would set them.
class ClickCounter : public platform::Component {
    PLATFORM_OBJECT(ClickCounter, platform::Component)
    int clicks = 0;
    void Count() { ++clicks; }
};

// Asks the UI in its own per-frame update whether the pointer was taken, as game code does.
class PointerProbe : public platform::Component {
    PLATFORM_OBJECT(PointerProbe, platform::Component)
    bool sawPress = false;
    // Written together with sawPress, so it has a meaning only once sawPress is true.
    bool pressConsumed = false;

protected:
    // Frames without a press return early, so both fields keep the answer from the latest press
    // until the next one. The question is asked inside the update, which means the UI must have
    // routed the press before components update.
    void OnUpdate() override {
        if (!platform::Input::PointerPressed()) return;
        sawPress = true;
        pressConsumed = platform::UISystem::Get().IsPointerConsumed();
    }
};

}  // namespace uitest

void uitest::ClickCounter::Reflect(platform::Reflector<ClickCounter>& r) {
    // A wired entry names its type and method as text, so "Count" here has to match the string put
    // into onClick.calls further down. The compiler can't check that pair.
    r.Field("clicks", &ClickCounter::clicks).Method("Count", &ClickCounter::Count);
}
PLATFORM_REGISTER_TYPE(uitest::ClickCounter)
void uitest::PointerProbe::Reflect(platform::Reflector<PointerProbe>&) {}
PLATFORM_REGISTER_TYPE(uitest::PointerProbe)

namespace {

using platform::Canvas;
using platform::LogLevel;
using platform::UIButton;
using platform::UIImage;
using platform::UISystem;
using platform::Vector2;
using platform::testing::World;
using namespace uitest;

// Two buttons side by side (A left, B right) and a third, C, lying over the right half of A
// as A's later sibling. Screen centre is (540, 960); each button is 200x100.
class ButtonTest : public testing::Test {
protected:
    // C is created last and so becomes the last sibling, which puts it above A. The closing step
    // settles the layout before a test sends input.
    void SetUp() override {
        canvas = &MakeCanvas(world, "canvas");
        a = &MakeButton(world, "A", canvas->Owner(), {-150, 0});
        b = &MakeButton(world, "B", canvas->Owner(), {150, 0});
        c = &MakeButton(world, "C", canvas->Owner(), {-100, 0});
        for (UIButton* button : {a, b, c})
            Record(*button);
        // The sink writes into this fixture's own vector, which is why TearDown has to remove it
        // again.
        platform::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
        world.Step();
    }
    // Runs before the fixture's members are destroyed. Without it the sink would keep a pointer to
    // a dead fixture and later trace output would write through it.
    void TearDown() override { platform::Trace::SetSink({}); }

    // The lambda copies a pointer to the button, which must stay alive for as long as it can be
    // clicked. SetUp records A, B and C; buttons made inside a test have to be passed here too, or
    // their clicks go unseen.
    void Record(UIButton& button) {
        UIButton* target = &button;
        button.onClick.AddListener(platform::Callback<>::Bind(
            this, [this, target] { clicks.push_back(target->Owner().Name()); }));
    }

    World world;
    Canvas* canvas = nullptr;
    UIButton* a = nullptr;
    UIButton* b = nullptr;
    UIButton* c = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> trace;

    // In screen pixels A covers x 290 to 490, C 340 to 540 and B 590 to 790, all of them y 910 to
    // 1010. So x 320 touches A alone, 420 lies in both A and C, 690 is the middle of B, and y 1500
    // is above all three.
    static constexpr Vector2 kOnlyA{540 - 220, 960};    // left part of A, clear of C
    static constexpr Vector2 kOverlap{540 - 120, 960};  // A and C
    static constexpr Vector2 kOnB{540 + 150, 960};
    static constexpr Vector2 kNothing{540, 1500};
};

using Names = std::vector<std::string>;

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksOnce) {
    Down(world, kOnB);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(clicks.empty());
    Up(world, kOnB);
    EXPECT_EQ(clicks, Names{"B"});
    EXPECT_FALSE(b->IsPressed());
    // Idle frames after the release must not repeat the click.
    world.Step(3);
    EXPECT_EQ(clicks, Names{"B"});
    // Exactly one line also proves that the setup, the press and the idle frames trace nothing.
    // The checks below look for fragments, so further fields or another field order would not
    // break them.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_NE(trace[0].find("\"kind\":\"ui\""), std::string::npos) << trace[0];
    EXPECT_NE(trace[0].find("\"event\":\"click\""), std::string::npos) << trace[0];
    EXPECT_NE(trace[0].find("\"object\":\"B\""), std::string::npos) << trace[0];
}

// Both events are queued before a single step, so the button is already up again when the frame
// ends. Looking only at the pointer's final state would lose this click; the events have to be
// handled one by one, in order.
TEST_F(ButtonTest, PressAndReleaseWithinOneFrameStillClicks) {
    platform::Input::PushPointer(platform::PointerAction::Down, kOnB);
    platform::Input::PushPointer(platform::PointerAction::Up, kOnB);
    world.Step();
    EXPECT_EQ(clicks, Names{"B"});
}

TEST_F(ButtonTest, ReleasingElsewhereIsNoClick) {
    // Two misses are checked together: pressed on A and released on B, then pressed on B and
    // released on empty screen. Neither the button pressed nor the one under the release may
    // report a click.
    Down(world, kOnlyA);
    Up(world, kOnB);
    Down(world, kOnB);
    Up(world, kNothing);
    EXPECT_TRUE(clicks.empty());
    // Sliding off and back on before letting go still counts.
    Down(world, kOnB);
    // Each move gets its own step, so the UI really sees a frame with the pointer off the button
    // before it returns.
    platform::Input::PushPointer(platform::PointerAction::Move, kNothing);
    world.Step();
    platform::Input::PushPointer(platform::PointerAction::Move, kOnB);
    world.Step();
    Up(world, kOnB);
    EXPECT_EQ(clicks, Names{"B"});
}

TEST_F(ButtonTest, TopmostGraphicTakesThePress) {
    Tap(world, kOverlap);
    EXPECT_EQ(clicks, Names{"C"});
    // Moved before A in the hierarchy, C is drawn first and A covers it.
    c->Owner().SetSiblingIndex(0);
    Tap(world, kOverlap);
    EXPECT_EQ(clicks, (Names{"C", "A"}));
}

TEST_F(ButtonTest, HigherSortingOrderCanvasIsOnTop) {
    // Popup lies exactly over B in a canvas of order 10, and Backdrop exactly under A in one of
    // order -1, with the fixture's canvas between them at 0. Each tap therefore has two
    // candidates, and the canvas order decides.
    Canvas& over = MakeCanvas(world, "popup", 10);
    UIButton& popup = MakeButton(world, "Popup", over.Owner(), {150, 0});
    Record(popup);
    // A canvas enabled later with the same order is on top too; a lower one is below.
    Canvas& under = MakeCanvas(world, "backdrop", -1);
    UIButton& backdrop = MakeButton(world, "Backdrop", under.Owner(), {-150, 0});
    Record(backdrop);
    world.Step();
    Tap(world, kOnB);
    Tap(world, kOnlyA);
    EXPECT_EQ(clicks, (Names{"Popup", "A"}));
    // At -5 the popup falls below the fixture's canvas, so the same tap now reaches B. The new
    // order must be picked up without disabling and enabling the canvas.
    over.sortingOrder = -5;
    Tap(world, kOnB);
    EXPECT_EQ(clicks, (Names{"Popup", "A", "B"}));
    // With the whole middle canvas off, A no longer covers Backdrop, so the tap falls through to
    // it.
    canvas->Enabled(false);
    Tap(world, kOnlyA);
    EXPECT_EQ(clicks, (Names{"Popup", "A", "B", "Backdrop"}));
}

TEST(ButtonRulesTest, IneligibleButtonsNeverClick) {
    // Each case breaks one condition for a click. The lambdas capture nothing, which lets them
    // convert to the plain function pointer in apply.
    struct Case {
        const char* name;
        void (*apply)(UIButton&);
        bool codeClickRuns;  // only the pointer is kept away, not UIButton::Click
    };
    const Case cases[] = {
        {"object inactive", [](UIButton& x) { x.Owner().SetActive(false); }, false},
        {"button disabled", [](UIButton& x) { x.Enabled(false); }, false},
        {"not interactable", [](UIButton& x) { x.Interactable(false); }, false},
        {"image not a raycast target",
         [](UIButton& x) { x.GetComponent<UIImage>()->raycastTarget = false; }, true},
        {"image disabled", [](UIButton& x) { x.GetComponent<UIImage>()->Enabled(false); }, true},
    };
    for (const Case& cse : cases) {
        SCOPED_TRACE(cse.name);
        // A new world for each case keeps one case's switched-off state out of the next.
        World world;
        Canvas& canvas = MakeCanvas(world, "canvas");
        UIButton& button = MakeButton(world, "button", canvas.Owner(), {0, 0});
        int count = 0;
        button.onClick.AddListener(platform::Callback<>::Bind(&button, [&count] { ++count; }));
        cse.apply(button);
        Tap(world, {540, 960});
        EXPECT_EQ(count, 0);
        // A button that takes a press still holds the pointer in the release frame, so false right
        // after a tap shows that the press was not taken at all.
        EXPECT_FALSE(UISystem::Get().IsPointerConsumed());
        // The return value tells whether the listeners ran. The first three cases refuse a click
        // from code as well, leaving count at 0; the two image cases only hide the button from the
        // pointer, so count becomes 1.
        EXPECT_EQ(button.Click(), cse.codeClickRuns);
        EXPECT_EQ(count, cse.codeClickRuns ? 1 : 0);
    }
}

TEST_F(ButtonTest, AButtonConsumesThePressSoNothingBelowSeesIt) {
    auto& probe = world.Add<PointerProbe>("game");
    Down(world, kOverlap);
    EXPECT_TRUE(probe.sawPress);
    EXPECT_TRUE(probe.pressConsumed);  // already known in the press frame's own updates
    EXPECT_EQ(UISystem::Get().PressTarget(), c);
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(UISystem::Get().PointerOverUI());
    // Consumption lasts as long as the press is held, also through frames that bring no new input.
    world.Step(2);
    EXPECT_TRUE(UISystem::Get().IsPointerConsumed());
    // Frames with nothing to route still say whether the held pointer is over the UI.
    EXPECT_TRUE(UISystem::Get().PointerOverUI());
    // PointerOverUI follows the pointer's position, so it turns false here although C still holds
    // the press, and true again on the way back.
    platform::Input::PushPointer(platform::PointerAction::Move, kNothing);
    world.Step();
    EXPECT_FALSE(UISystem::Get().PointerOverUI());
    platform::Input::PushPointer(platform::PointerAction::Move, kOverlap);
    world.Step();
    EXPECT_TRUE(UISystem::Get().PointerOverUI());
    Up(world, kOverlap);
    EXPECT_TRUE(UISystem::Get().IsPointerConsumed());  // the release frame belongs to it too
    EXPECT_EQ(clicks, Names{"C"});
    // The claim ends one frame after the release, so game code reading the release frame doesn't
    // mistake it for its own.
    world.Step();
    EXPECT_FALSE(UISystem::Get().IsPointerConsumed());

    // Reset so that the check below can't pass on the earlier press. pressConsumed needs no reset,
    // since the probe overwrites it on each press.
    probe.sawPress = false;
    Down(world, kNothing);
    EXPECT_TRUE(probe.sawPress);
    EXPECT_FALSE(probe.pressConsumed);
    EXPECT_FALSE(UISystem::Get().PointerOverUI());
    Up(world, kNothing);
}

TEST_F(ButtonTest, APlainImageOnTopBlocksButALabelDoesNot) {
    // The label spans x 540 to 840 and hides B completely. It is no raycast target unless told to
    // be, so the tap passes through it.
    auto& label =
        MakeElement(world, "label", canvas->Owner(), {.position = {150, 0}, .size = {300, 300}});
    label.Owner().AddComponent<platform::TextLabel>().text = "Tap";
    world.Step();
    Tap(world, kOnB);
    EXPECT_EQ(clicks, Names{"B"});

    // Same place and size as the label, but an image is a target by default. It stops the tap, and
    // with no button on it or above it in the hierarchy the press goes to nobody.
    auto& shade =
        MakeElement(world, "shade", canvas->Owner(), {.position = {150, 0}, .size = {300, 300}});
    shade.Owner().AddComponent<UIImage>();
    world.Step();
    Tap(world, kOnB);
    EXPECT_EQ(clicks, Names{"B"});
    EXPECT_FALSE(UISystem::Get().IsPointerConsumed());
    Down(world, kOnB);
    // The two questions differ here: the pointer is over the UI, yet no button has consumed it.
    // Game code that asks only about consumption would still react to this press.
    EXPECT_TRUE(UISystem::Get().PointerOverUI());
    EXPECT_FALSE(UISystem::Get().IsPointerConsumed());
    Up(world, kOnB);
}

TEST_F(ButtonTest, HitsOnAChildGraphicGoToTheButtonAbove) {
    // The icon covers the middle of B, so the first tap hits the icon and has to be passed up to
    // its parent button.
    auto& icon = MakeElement(world, "icon", b->Owner(), {.size = {40, 40}});
    icon.Owner().AddComponent<UIImage>();
    auto& caption =
        MakeElement(world, "caption", b->Owner(), {.position = {0, -30}, .size = {200, 30}});
    // Switched on by hand because labels ignore the pointer by default. The caption covers y 915
    // to 945 and the icon starts at 940, so the second tap at y 930 hits the caption alone.
    caption.Owner().AddComponent<platform::TextLabel>().raycastTarget = true;
    world.Step();
    Tap(world, kOnB);
    Tap(world, {kOnB.x, kOnB.y - 30});
    EXPECT_EQ(clicks, (Names{"B", "B"}));
}

TEST_F(ButtonTest, LosingTheButtonDuringAPressCancelsTheClick) {
    Down(world, kOnB);
    // The button is usable again before the release, so checking it only at that moment would let
    // the click through. The step in between is when the loss is noticed, and the cancelled press
    // must stay cancelled.
    b->Interactable(false);
    world.Step();
    b->Interactable(true);
    Up(world, kOnB);
    EXPECT_TRUE(clicks.empty());

    Down(world, kOnB);
    b->Owner().SetActive(false);
    world.Step();
    b->Owner().SetActive(true);
    Up(world, kOnB);
    EXPECT_TRUE(clicks.empty());

    Down(world, kOnlyA);
    // From here on the fixture's pointer a dangles once the object is gone, so it is not used
    // again. The UI must drop its own reference too, which the null PressTarget confirms.
    world.GetEngine().Destroy(a->Owner());
    world.Step();
    Up(world, kOnlyA);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(UISystem::Get().PressTarget(), nullptr);
}

TEST_F(ButtonTest, TargetGraphicIsTintedByTheButtonState) {
    UIImage* image = b->GetComponent<UIImage>();
    EXPECT_EQ(image->Tint(), b->normalColor);
    Down(world, kOnB);
    EXPECT_EQ(image->Tint(), b->pressedColor);
    Up(world, kOnB);
    EXPECT_EQ(image->Tint(), b->normalColor);
    // No step follows: the tint has to change at once with the flag, not in the next frame.
    b->Interactable(false);
    EXPECT_EQ(image->Tint(), b->disabledColor);
    EXPECT_EQ(image->DrawColor().a, b->disabledColor.a);
}

TEST_F(ButtonTest, WiredEntriesRunBeforeCodeListeners) {
    auto& counter = world.Add<ClickCounter>("counter");
    // The entry holds the target object, the component's registered type name, the method name and
    // an empty argument.
    b->onClick.calls.push_back(
        {platform::Ref<platform::Object>(&counter.Owner()), "uitest::ClickCounter", "Count", {}});
    // Reads the counter at the time it runs. It records "count=1" because the wired entry has
    // already counted; in the opposite order it would record "count=0".
    b->onClick.AddListener(platform::Callback<>::Bind(&counter, [this, &counter] {
        clicks.push_back("count=" + std::to_string(counter.clicks));
    }));
    Tap(world, kOnB);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(clicks, (Names{"B", "count=1"}));
}

TEST_F(ButtonTest, AThrowingListenerIsReportedAndTheUIKeepsWorking) {
    // Added after the fixture's recorder, so B's name is already in the list when this one throws.
    b->onClick.AddListener(
        platform::Callback<>::Bind(b, [] { throw std::runtime_error("listener failed"); }));
    Tap(world, kOnB);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "listener failed"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'B'"));
    Tap(world, kOnlyA);
    // The throwing listener is still attached and throws again here, yet B is recorded a second
    // time, so one failure neither removes listeners nor leaves the press stuck.
    Tap(world, kOnB);
    EXPECT_EQ(clicks, (Names{"B", "A", "B"}));
}

}  // namespace

namespace {

TEST(UIRoutingAllocationTest, RoutingAndLayoutAllocateNothingPerFrame) {
    using namespace uitest;
    platform::testing::World world;
    platform::Canvas& canvas = MakeCanvas(world, "canvas");
    int clicks = 0;
    // The centres run from y 560 to 1260 in steps of 100. Button 4 sits at y 960 and covers 920 to
    // 1000, so it receives the presses below.
    for (int i = 0; i < 8; ++i) {
        platform::UIButton& b =
            MakeButton(world, std::string("b").append(std::to_string(i)), canvas.Owner(),
                       {0.0f, -400.0f + 100.0f * float(i)}, {300, 80});
        b.onClick.AddListener(platform::Callback<>::Bind(&b, [&clicks] { ++clicks; }));
        auto& label =
            MakeElement(world, "t", b.Owner(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}});
        label.Owner().AddComponent<platform::TextLabel>();
    }
    // Kept outside the loop so that its capacity, grown by the first collection, is reused in each
    // frame.
    std::vector<platform::UIDrawItem> items;
    // Warm up every path once: press, drag, release with a click, a miss.
    Tap(world, {540, 960});
    Tap(world, {10, 10});
    platform::UISystem::Get().CollectDrawList(items);
    const int warmClicks = clicks;

    // Starts counting only after the warm-up. Building the scene and growing the buffers for the
    // first time are allowed to allocate.
    platform::testing::AllocCounter allocations;
    for (int frame = 0; frame < 20; ++frame) {
        // The press point drifts from y 960 to 979 and stays inside button 4, as does the release,
        // so each round yields exactly one click.
        Down(world, {540, 960 + float(frame)});
        platform::Input::PushPointer(platform::PointerAction::Move, {545, 960});
        world.Step();
        Up(world, {545, 960});
        platform::UISystem::Get().CollectDrawList(items);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(clicks, warmClicks + 20);
    // Eight button images and eight labels. This and the click count show that the measured frames
    // did real work.
    EXPECT_EQ(items.size(), 16u);
}

}  // namespace

namespace {

TEST(UIRaycast, TheTopIsTheLastDrawnTargetUnderThePoint) {
    World world;
    // Two canvases (the second drawn on top), overlapping siblings and nested children, and
    // things that must not be hit: a hidden object, a switched-off nested canvas, an image
    // that is no target, a label.
    Canvas& lower = MakeCanvas(world, "lower", 0);
    Canvas& upper = MakeCanvas(world, "upper", 1);
    auto image = [&](const std::string& name, platform::SceneObject& parent, Vector2 at,
                     Vector2 size) -> platform::SceneObject& {
        auto& rt = MakeElement(world, name, parent, {.position = at, .size = size});
        rt.Owner().AddComponent<UIImage>();
        return rt.Owner();
    };
    platform::SceneObject& panel = image("panel", lower.Owner(), {0, 0}, {600, 600});
    image("inner", panel, {-100, 0}, {200, 200});
    // Child(0) is "inner", the first child given to the panel, so this image is nested two levels
    // deep.
    image("innerChild", panel.Child(0), {50, 50}, {100, 100});
    image("sibling", lower.Owner(), {100, 100}, {300, 300});
    image("hidden", lower.Owner(), {-200, -200}, {200, 200}).SetActive(false);
    platform::SceneObject& nested = image("nested", lower.Owner(), {200, -200}, {200, 200});
    // The disabled canvas sits on the same object as the image and hides it, so points there must
    // fall through to the panel.
    nested.AddComponent<Canvas>().Enabled(false);
    image("ghost", upper.Owner(), {0, 150}, {200, 100}).GetComponent<UIImage>()->raycastTarget =
        false;
    image("badge", upper.Owner(), {150, 150}, {120, 120});
    MakeElement(world, "label", upper.Owner(), {.position = {-150, 150}, .size = {200, 200}})
        .Owner()
        .AddComponent<platform::TextLabel>()
        .text = "Go";
    world.Step();

    std::vector<platform::UIDrawItem> drawn;
    UISystem::Get().CollectDrawList(drawn);
    int hits = 0;
    // The grid is 41 by 41 points and reaches 100 pixels past the panel on each side, so it covers
    // misses as well as hits. Steps of 20 are exact in float, so the last row and column are
    // included.
    for (float y = 560; y <= 1360; y += 20) {
        for (float x = 140; x <= 940; x += 20) {
            const Vector2 p{x, y};
            platform::UIGraphic* expected = nullptr;
            // Walks the draw list from the end and stops at the first target containing the point,
            // which is the one drawn last. The test i-- > 0 compares before it decrements, so the
            // unsigned index is not used after wrapping, and an empty list is fine.
            for (size_t i = drawn.size(); i-- > 0 && !expected;) {
                const platform::UIGraphic& g = *drawn[i].graphic;
                if (g.raycastTarget && platform::RectTransform::RectangleContainsScreenPoint(
                                           *g.GetRectTransform(), p, nullptr))
                    expected = drawn[i].graphic;
            }
            ASSERT_EQ(UISystem::Get().RaycastTop(p), expected) << x << ", " << y;
            hits += expected != nullptr;
        }
    }
    // Guards against a hollow pass in which both sides find nothing at every point.
    EXPECT_GT(hits, 100);
}

}  // namespace
