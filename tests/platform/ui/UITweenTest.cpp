/*
 * Checks the tween shortcuts for image colour, alpha and fill and for text colour and alpha. A
 * table pairs each shortcut with a reader that returns its value as a colour, so the same test
 * body can run for images and labels. World time is advanced by hand to the middle of a tween and
 * then past its end. Further tests cover how a tween stops: by finishing, by its element being
 * destroyed, or by being killed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UITestKit.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"

namespace {

using platform::Color;
using platform::Ease;
using platform::TextLabel;
using platform::Tween;
using platform::Tweens;
using platform::UIGraphic;
using platform::UIImage;
using platform::UITweens;
using platform::testing::World;

// What each shortcut drives, read back as four floats so one table covers them all.
struct ShortcutCase {
    const char* name;
    // Selects the component that is created, and must agree with the casts in start and read: true
    // for UIImage, false for TextLabel.
    bool onImage;
    // A plain function pointer, so the lambdas in the table cannot capture; the target value and
    // the duration are written inside them.
    Tween (*start)(UIGraphic&);
    Color (*read)(const UIGraphic&);
    // Starting colour of the element. For an image the red component also serves as its starting
    // fill amount.
    Color from;
    // The midpoint of from and to, which is what a linear tween should have reached at half its
    // time.
    Color halfway;
    Color to;
};

Color ColorOf(const UIGraphic& g) {
    return g.color;
}
// Puts the fill amount into the red slot so it can be compared like a colour. The cast is valid
// for images alone.
Color FillOf(const UIGraphic& g) {
    return {static_cast<const UIImage&>(g).FillAmount(), 0, 0, 0};
}

// Each tween lasts one second, which the step times in the tests below rely on. Image alpha falls
// from 1 to 0 while text alpha rises from 0 to 1, so fading is seen in both directions.
const ShortcutCase kShortcuts[] = {
    {"image colour", true,
     [](UIGraphic& g) { return UITweens::ColorTo(static_cast<UIImage&>(g), Color(0, 0, 1, 0), 1); },
     ColorOf, Color(1, 0, 0, 1), Color(0.5f, 0, 0.5f, 0.5f), Color(0, 0, 1, 0)},
    {"image alpha", true,
     [](UIGraphic& g) { return UITweens::FadeTo(static_cast<UIImage&>(g), 0.0f, 1); }, ColorOf,
     Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f), Color(1, 0, 0, 0)},
    {"image fill", true,
     [](UIGraphic& g) { return UITweens::FillAmountTo(static_cast<UIImage&>(g), 0.0f, 1); }, FillOf,
     Color(1, 0, 0, 0), Color(0.5f, 0, 0, 0), Color(0, 0, 0, 0)},
    {"text colour", false,
     [](UIGraphic& g) {
         return UITweens::ColorTo(static_cast<TextLabel&>(g), Color(0, 1, 0, 1), 1);
     },
     ColorOf, Color(1, 0, 0, 1), Color(0.5f, 0.5f, 0, 1), Color(0, 1, 0, 1)},
    {"text alpha", false,
     [](UIGraphic& g) { return UITweens::FadeTo(static_cast<TextLabel&>(g), 1.0f, 1); }, ColorOf,
     Color(1, 0, 0, 0), Color(1, 0, 0, 0.5f), Color(1, 0, 0, 1)},
};

// The caller chooses the tolerance: loose in the middle of a tween, where the value depends on how
// the frames fall, and tight at its end.
void ExpectColor(const Color& a, const Color& e, float tolerance) {
    EXPECT_NEAR(a.r, e.r, tolerance);
    EXPECT_NEAR(a.g, e.g, tolerance);
    EXPECT_NEAR(a.b, e.b, tolerance);
    EXPECT_NEAR(a.a, e.a, tolerance);
}

// Builds an element without a canvas, since tweens act on component values and need no layout.
UIGraphic& MakeElement(World& world, bool image, const Color& from) {
    platform::SceneObject& o = world.Create("element");
    UIGraphic* g = image ? static_cast<UIGraphic*>(&o.AddComponent<UIImage>())
                         : static_cast<UIGraphic*>(&o.AddComponent<TextLabel>());
    g->color = from;
    if (image) static_cast<UIImage*>(g)->FillAmount(from.r);
    return *g;
}

TEST(UITweenTest, ShortcutsDriveTheirValueToTheEnd) {
    for (const ShortcutCase& c : kShortcuts) {
        SCOPED_TRACE(c.name);
        World world;
        UIGraphic& g = MakeElement(world, c.onImage, c.from);
        bool completed = false;
        // Linear easing makes the halfway value predictable; another curve could be elsewhere at
        // half time.
        c.start(g).SetEase(Ease::Linear).OnComplete([&completed] { completed = true; });
        world.StepSeconds(0.5);
        ExpectColor(c.read(g), c.halfway, 0.03f);
        // 0.5 + 0.6 = 1.1 seconds goes past the one-second end, so the value must have settled on
        // the target and the callback must have run.
        world.StepSeconds(0.6);
        ExpectColor(c.read(g), c.to, 1e-5f);
        EXPECT_TRUE(completed);
    }
}

// Runs each shortcut twice, destroying the whole object or just the component. In both cases the
// tween has to disappear without running its callback or logging an error.
TEST(UITweenTest, TweensEndSilentlyWhenTheElementIsDestroyed) {
    for (const ShortcutCase& c : kShortcuts) {
        for (bool wholeObject : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (wholeObject ? ", object" : ", component"));
            World world;
            UIGraphic& g = MakeElement(world, c.onImage, c.from);
            // Taken while the element exists, because after the destruction g must not be used and
            // the checks need something that can report a dead target.
            const platform::Ref<platform::Object> element(&g);
            bool completed = false;
            c.start(g).OnComplete([&completed] { completed = true; });
            world.StepSeconds(0.3);
            // Confirms that a tween is running first; otherwise its absence later would prove
            // nothing.
            ASSERT_TRUE(Tweens::IsTweening(element));
            if (wholeObject) {
                world.GetEngine().Destroy(g.Owner());
            } else {
                world.GetEngine().DestroyImmediate(g);
            }
            // Reaches 1.3 seconds in total, past the planned end, so a tween that had survived
            // would have completed by now.
            world.StepSeconds(1.0);
            EXPECT_FALSE(element.IsAlive());
            EXPECT_FALSE(Tweens::IsTweening(element));
            EXPECT_EQ(Tweens::ActiveCount(), 0u);
            EXPECT_FALSE(completed);
            EXPECT_EQ(world.Log().Count(platform::LogLevel::Error), 0u);
        }
    }
}

TEST(UITweenTest, KillingByElementStopsWhereItStands) {
    World world;
    TextLabel& label = world.Add<TextLabel>("label");
    label.color = Color(1, 1, 1, 0);
    UITweens::FadeTo(label, 1.0f, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5);
    // Read before the kill, at about half way. Left running, the fade would have reached 1 after
    // the next second.
    const float reached = label.Alpha();
    // Kill takes the element as its key and returns how many tweens it stopped.
    EXPECT_EQ(Tweens::Kill(&label), 1u);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(label.Alpha(), reached);
}

// A fade must write alpha alone, and a fill tween aimed beyond the range must end at the limit.
TEST(UITweenTest, FadingLeavesTheColourAndFillStaysInRange) {
    World world;
    UIImage& image = world.Add<UIImage>("panel");
    image.color = Color(0, 0, 0, 0);
    UITweens::FadeTo(image, 0.7f, 1.0f);
    world.StepSeconds(0.5);
    image.color.g = 1.0f;  // code may recolour a fading panel
    world.StepSeconds(0.6);
    // Green set in mid-fade survives to the end. A tween that wrote the whole colour from its
    // starting value would have put it back to 0.
    ExpectColor(image.color, Color(0, 1, 0, 0.7f), 1e-5f);

    image.FillAmount(0.5f);
    // The target of 1.5 ends as a fill of 1, and the overshoot is treated as ordinary clamping, so
    // no error is logged.
    UITweens::FillAmountTo(image, 1.5f, 0.5f).SetEase(Ease::Linear);
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    EXPECT_EQ(world.Log().Count(platform::LogLevel::Error), 0u);
}

}  // namespace
