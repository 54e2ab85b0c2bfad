/*
 * Checks how a RectTransform turns anchors, pivot, position and size into a screen rect and a
 * transform position, and how changes flow back. Anchors mark out a region of the parent's rect,
 * sizeDelta is added to that region's size, and the pivot is placed relative to it. The result
 * appears both as ScreenRect in pixels and as LocalPosition in canvas units. Writes to the
 * transform return as a new AnchoredPosition. The remaining tests put this two-way link through
 * screen changes, reparenting, activation, copying and bad data.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/core/Clone.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace {

using platform::Canvas;
using platform::LogLevel;
using platform::Rect;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::testing::World;
using uitest::Layout;
using uitest::MakeCanvas;
using uitest::MakeElement;

// Takes the expected values as a Rect so that table rows and braced literals can be passed
// directly.
void ExpectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-2f);
    EXPECT_NEAR(r.y, e.y, 1e-2f);
    EXPECT_NEAR(r.width, e.width, 1e-2f);
    EXPECT_NEAR(r.height, e.height, 1e-2f);
}

// One layout with its expected results. The screen rect is multiplied by the scale under test,
// whereas the local position must be the same at each scale.
struct LayoutCase {
    const char* name;
    Layout layout;
    Rect screen;  // at 1080x1920, one pixel per canvas unit
    // The element's pivot measured from the parent's pivot, which for the canvas is its centre.
    // The top-right case gives (540 - 20, 960 - 30) = (520, 930).
    Vector2 localPosition;
};

// Layouts against a full 1080x1920 canvas whose centre is (540, 960).
const LayoutCase kLayouts[] = {
    {"centred", {}, {490, 910, 100, 100}, {0, 0}},
    {"top-right corner",
     {.anchorMin = {1, 1},
      .anchorMax = {1, 1},
      .pivot = {1, 1},
      .position = {-20, -30},
      .size = {200, 100}},
     {860, 1790, 200, 100},
     {520, 930}},
    {"stretched with margins",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-100, -200}},
     {50, 100, 980, 1720},
     {0, 0}},
    {"bottom strip",
     {.anchorMin = {0, 0},
      .anchorMax = {1, 0},
      .pivot = {0.5f, 0},
      .position = {0, 40},
      .size = {0, 120}},
     {0, 40, 1080, 120},
     {0, -920}},
    {"pivot at lower-left",
     {.pivot = {0, 0}, .position = {10, 20}, .size = {50, 60}},
     {550, 980, 50, 60},
     {10, 20}},
    {"left column, pivot right",
     {.anchorMin = {0, 0.25f}, .anchorMax = {0.5f, 0.75f}, .pivot = {1, 0.5f}, .size = {0, 0}},
     {0, 480, 540, 960},
     {0, 0}},
};

// In the top-right case the pivot lies at pixel (1060, 1890), and taking off the 200x100 size
// gives the corner (860, 1790). The bottom strip has a pivot at (540, 40), which is 920 below the
// centre. With stretched anchors a size of -100 leaves 1080 - 100 = 980, split into a margin of 50
// on either side.
TEST(RectTransformTest, RectsFollowAnchorsPivotAndSizeAtEveryScale) {
    const float scales[] = {1.0f, 0.5f, 2.0f};
    for (const LayoutCase& c : kLayouts) {
        for (float s : scales) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << s);
            World world;
            // Both sides change by the same factor, so the canvas scale equals s and the canvas
            // stays 1080x1920 units.
            world.GetEngine().SetScreenSize(int(1080 * s), int(1920 * s));
            Canvas& canvas = MakeCanvas(world, "canvas");
            RectTransform& rt = MakeElement(world, "e", canvas.Owner(), c.layout);
            ExpectRect(rt.ScreenRect(),
                       {c.screen.x * s, c.screen.y * s, c.screen.width * s, c.screen.height * s});
            // The transform stays in canvas units, so world-space code agrees with the rect.
            const Vector3 local = rt.GetTransform().LocalPosition();
            EXPECT_NEAR(local.x, c.localPosition.x, 1e-3f);
            EXPECT_NEAR(local.y, c.localPosition.y, 1e-3f);
        }
    }
}

TEST(RectTransformTest, ChildrenLayOutInsideTheirParentRect) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    // A 400x200 panel whose lower-left corner sits at screen (100, 200).
    RectTransform& panel = MakeElement(world, "panel", canvas.Owner(),
                                       {.anchorMin = {0, 0},
                                        .anchorMax = {0, 0},
                                        .pivot = {0, 0},
                                        .position = {100, 200},
                                        .size = {400, 200}});
    // The anchors span the left half of the panel, 200x200, and the size of -10 trims 5 from each
    // edge: corner (105, 205), 190 wide and high.
    RectTransform& fill =
        MakeElement(world, "fill", panel.Owner(),
                    {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {-10, -10}});
    // The badge is centred on the panel's top-right corner at (500, 400), so its own corner is 20
    // lower on both axes.
    RectTransform& badge =
        MakeElement(world, "badge", panel.Owner(),
                    {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .size = {40, 40}});
    ExpectRect(fill.ScreenRect(), {105, 205, 190, 190});
    ExpectRect(badge.ScreenRect(), {480, 380, 40, 40});
    // The parent's pivot is the child's local origin.
    EXPECT_NEAR(badge.GetTransform().LocalPosition().x, 400.0f, 1e-3f);
    // The panel's pivot is its lower-left corner, which makes the badge's local position the full
    // panel size, (400, 200), and not half of it.
    EXPECT_NEAR(badge.GetTransform().LocalPosition().y, 200.0f, 1e-3f);

    // Resizing the parent moves and stretches what is anchored to it.
    panel.SetSize({600, 300});
    // No step is taken after the resize, so reading the rect must already see it. Half of 600 less
    // 10 is 290, and the badge follows the corner to (700, 500).
    ExpectRect(fill.ScreenRect(), {105, 205, 290, 290});
    ExpectRect(badge.ScreenRect(), {680, 480, 40, 40});
}

// The transform and the anchored position are two views of one place. A write to the transform has
// to be taken over as a new anchored position and must not be undone by the next layout.
TEST(RectTransformTest, MovingTheTransformMovesTheElement) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    RectTransform& rt = MakeElement(world, "e", canvas.Owner(), {.position = {10, 0}});
    world.Step();
    // What a position tween does: write the transform directly, frame after frame.
    platform::Transform& t = rt.GetTransform();
    t.LocalPosition(t.LocalPosition() + Vector3(50, 5, 0));
    // Read without a step in between: 10 + 50 = 60 must be visible at once.
    EXPECT_NEAR(rt.AnchoredPosition().x, 60.0f, 1e-4f);
    EXPECT_NEAR(rt.AnchoredPosition().y, 5.0f, 1e-4f);
    world.Step();
    t.LocalPosition(t.LocalPosition() + Vector3(-20, 0, 0));
    world.Step();
    EXPECT_NEAR(rt.AnchoredPosition().x, 40.0f, 1e-4f);
    // After the second write the pivot is 40 right and 5 above the centre, at (580, 965), and half
    // the size of 100 is taken off.
    ExpectRect(rt.ScreenRect(), {530, 915, 100, 100});
    // The scale stays the transform's.
    t.LocalScale({2, 2, 1});
    // Scaling works about the pivot, so doubling the size moves the corner a further 50 down and
    // left while (580, 965) stays put.
    ExpectRect(rt.ScreenRect(), {480, 865, 200, 200});
}

TEST(RectTransformTest, AnchoredElementsKeepTheirCornerWhenTheScreenChanges) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    // Matching the width keeps the scale at 1 when just the height changes, so the canvas grows
    // from 1920 to 2400 units and the numbers below show anchoring alone.
    canvas.matchWidthOrHeight = 0.0f;
    RectTransform& pause = MakeElement(world, "pause", canvas.Owner(),
                                       {.anchorMin = {1, 1},
                                        .anchorMax = {1, 1},
                                        .pivot = {1, 1},
                                        .position = {-20, -30},
                                        .size = {100, 100}});
    world.Step();
    world.GetEngine().SetScreenSize(1080, 2400);
    world.Step();
    // The corner is 1080 - 20 - 100 = 960 across and 2400 - 30 - 100 = 2270 up.
    ExpectRect(pause.ScreenRect(), {960, 2270, 100, 100});
    // Read through the transform only, as game code would.
    EXPECT_NEAR(pause.GetTransform().LocalPosition().y, 1200.0f - 30.0f, 1e-3f);
    // The local position had to change to follow the corner, but the anchored offset must not be
    // altered by a change of screen.
    EXPECT_NEAR(pause.AnchoredPosition().y, -30.0f, 1e-4f);
}

TEST(RectTransformTest, ReparentingKeepsTheScreenPlace) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    RectTransform& a = MakeElement(world, "a", canvas.Owner(), {.position = {-300, 0}});
    RectTransform& b = MakeElement(world, "b", canvas.Owner(), {.position = {300, 400}});
    RectTransform& child =
        MakeElement(world, "child", a.Owner(), {.position = {20, 20}, .size = {10, 10}});
    const Rect before = child.ScreenRect();
    // The second argument asks for the world place to be kept, so the anchored position has to be
    // recalculated for the new parent.
    child.Owner().SetParent(&b.Owner(), true);
    ExpectRect(child.ScreenRect(), before);
    // The child stood at (-280, 20) from the canvas centre and the new parent stands at (300,
    // 400), a difference of (-580, -380).
    EXPECT_NEAR(child.AnchoredPosition().x, -580.0f, 1e-3f);
    EXPECT_NEAR(child.AnchoredPosition().y, -380.0f, 1e-3f);
}

// Elements under a hidden container still need correct positions when the screen around them
// appears, because other code may read their transforms before the container is shown.
TEST(RectTransformTest, InactivePartsOfANewHierarchyAreLaidOutWhenItAppears) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    platform::SceneObject& screen = world.Create("screen", &canvas.Owner());
    screen.SetActive(false);
    screen.AddComponent<RectTransform>().sizeDelta = {800, 200};
    platform::SceneObject& container = world.Create("container", &screen);
    // The container gets its own off switch, so turning on the screen later leaves it and its
    // child inactive.
    container.SetActive(false);
    auto& start = container.AddComponent<RectTransform>();
    start.anchorMin = start.anchorMax = {0, 0.5f};
    auto& end = world.Create("end", &container).AddComponent<RectTransform>();
    end.anchorMin = end.anchorMax = {1, 0.5f};
    // Nothing has been laid out while the screen is off, so the position is still the initial
    // zero.
    EXPECT_EQ(end.GetTransform().LocalPosition(), Vector3(0, 0, 0));

    // Only the screen turns on; its container stays off, as a template's hidden content does.
    screen.SetActive(true);
    const Vector3 s = start.GetTransform().LocalPosition();
    const Vector3 e = end.GetTransform().LocalPosition();
    // The container is anchored to the left edge of a screen 800 wide with a centred pivot, hence
    // -400.
    EXPECT_NEAR(s.x, -400.0f, 1e-3f);
    EXPECT_NEAR(e.x, 50.0f, 1e-3f);  // the container's right edge: 100 wide, pivot centred
}

// The original is moved through its transform before copying, so the copy must pick up the moved
// place and not just the position it was first given.
TEST(RectTransformTest, CopiesLayOutLikeTheOriginal) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    RectTransform& original = MakeElement(world, "e", canvas.Owner(),
                                          {.anchorMin = {0, 1},
                                           .anchorMax = {0, 1},
                                           .pivot = {0, 1},
                                           .position = {30, -40},
                                           .size = {120, 60}});
    platform::Transform& t = original.GetTransform();
    t.LocalPosition(t.LocalPosition() + Vector3(5, 0, 0));
    world.Step();
    RectTransform& copy = platform::Instantiate(original, &canvas.Owner());
    ExpectRect(copy.ScreenRect(), original.ScreenRect());
    // The x of 35 is the position 30 plus the shift of 5. Losing the shift would give 30 and
    // applying it twice would give 40. The y is 1920 - 40 - 60 = 1820.
    ExpectRect(copy.ScreenRect(), {35, 1820, 120, 60});
}

// A NaN size would spread into each rect computed from it, so activation logs the field and
// replaces it.
TEST(RectTransformTest, NonFiniteDataIsReportedAndReset) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    platform::SceneObject& o = world.Create("broken", &canvas.Owner());
    o.SetActive(false);
    auto& rt = o.AddComponent<RectTransform>();
    const platform::FieldInfo* field = rt.Type().FindField("sizeDelta");
    ASSERT_NE(field, nullptr);
    *static_cast<Vector2*>(platform::FieldAddress(rt, *field)) = {NAN, 10.0f};
    o.SetActive(true);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "RectTransform on 'broken': sizeDelta"));
    // The height is 100 and not the 10 that was written: one bad component resets the whole vector
    // to its default.
    ExpectRect(rt.ScreenRect(), {490, 910, 100, 100});
}

}  // namespace
