/*
 * Checks how a canvas maps its units to screen pixels and which graphics end up in the draw list,
 * and in what order. Tests set up a screen and a canvas, place elements in it and compare their
 * rects in pixels, measured from the bottom-left corner. Rects can be read right after setup,
 * while a later change to the screen or to a parent is followed by a step that places the canvas
 * again. The default world has a 1080x1920 screen and a scale of 1, so a centred 100x100 box lies
 * at (490, 910). Other tests cover nesting, safe-area insets and the reporting of bad settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestKit.h"
#include "platform/core/Transform.h"
#include "platform/ui/UISystem.h"

namespace {

using platform::Canvas;
using platform::LogLevel;
using platform::Rect;
using platform::testing::World;
using uitest::Layout;
using uitest::MakeCanvas;
using uitest::MakeElement;

// Allows a hundredth of a pixel, enough for float rounding but not for a layout that is off by a
// visible amount.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-2f);
    EXPECT_NEAR(r.y, y, 1e-2f);
    EXPECT_NEAR(r.width, w, 1e-2f);
    EXPECT_NEAR(r.height, h, 1e-2f);
}

struct ScaleCase {
    int width;
    int height;
    // Weight between the two ratios: 0 follows the width, 1 the height.
    float match;
    float expected;
};

TEST(CanvasTest, ScaleFactorFollowsTheScreenAgainstTheReferenceResolution) {
    // The blend averages the logarithms of both ratios. At 1080x2400 they are 1 and 1.25, giving
    // sqrt(1.25), about 1.118, where a plain average would give 1.125. At 1920x1080 they are 1.778
    // and 0.5625, which multiply to 1, so the scale is 1.
    const ScaleCase cases[] = {
        {1080, 1920, 0.5f, 1.0f},               // the reference itself
        {540, 960, 0.0f, 0.5f},                 // same aspect: every match agrees
        {540, 960, 1.0f, 0.5f},                 //
        {2160, 3840, 0.5f, 2.0f},               //
        {1080, 2400, 0.0f, 1.0f},               // taller phone, matching width
        {1080, 2400, 1.0f, 1.25f},              // matching height
        {1080, 2400, 0.5f, std::sqrt(1.25f)},   // log-space blend
        {1536, 2048, 0.5f, 1.2316975f},         // tablet
        {1920, 1080, 0.5f, 1.0f},               // landscape: wide and short cancel out
        {1920, 1080, 0.0f, 1920.0f / 1080.0f},  //
    };
    for (const ScaleCase& c : cases) {
        World world;
        world.GetEngine().SetScreenSize(c.width, c.height);
        Canvas& canvas = MakeCanvas(world, "canvas");
        canvas.matchWidthOrHeight = c.match;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
        // The canvas rect always covers the screen exactly.
        const platform::Vector2 size = canvas.CanvasSize();
        // Size and scale must undo each other: 1080x2400 matched by height has scale 1.25 and a
        // canvas of 864x1920 units, and 864 * 1.25 is 1080 again.
        EXPECT_NEAR(size.x * canvas.ScaleFactor(), float(c.width), 1e-2f);
        EXPECT_NEAR(size.y * canvas.ScaleFactor(), float(c.height), 1e-2f);
        // Anchors at opposite corners with size zero make the element exactly as large as its
        // parent, so its rect shows the canvas rect in pixels.
        auto& full = MakeElement(world, "full", canvas.Owner(),
                                 {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        ExpectRect(full.ScreenRect(), 0, 0, float(c.width), float(c.height));
    }
}

TEST(CanvasTest, ConstantPixelSizeIgnoresTheScreen) {
    World world;
    world.GetEngine().SetScreenSize(540, 960);
    Canvas& canvas = MakeCanvas(world, "canvas");
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // Against the reference resolution this half-size screen would give 0.5. The fixed factor
    // wins, so the 50-unit box becomes 100 pixels wide around the centre (270, 480).
    canvas.constantScaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    auto& box = MakeElement(world, "box", canvas.Owner(), {.size = {50, 50}});
    ExpectRect(box.ScreenRect(), 270 - 50, 480 - 50, 100, 100);
}

TEST(CanvasTest, ResizingTheScreenRescalesAndRecentresTheCanvas) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    auto& box = MakeElement(world, "box", canvas.Owner(), {.size = {100, 100}});
    world.Step();
    ExpectRect(box.ScreenRect(), 490, 910, 100, 100);
    world.GetEngine().SetScreenSize(540, 960);
    // The new screen has half the size, so the box shrinks to 50 pixels and moves to the new
    // centre: 270 - 25 = 245 and 480 - 25 = 455.
    world.Step();
    ExpectRect(box.ScreenRect(), 245, 455, 50, 50);
    // The canvas object carries the pixel mapping for code that reads transforms.
    const platform::Transform& t = canvas.GetTransform();
    EXPECT_NEAR(t.Position().x, 270.0f, 1e-3f);
    EXPECT_NEAR(t.Position().y, 480.0f, 1e-3f);
    EXPECT_NEAR(t.LossyScale().x, 0.5f, 1e-5f);
}

TEST(CanvasTest, ACanvasUnderAMovingParentStaysOnTheScreen) {
    World world;
    platform::SceneObject& holder = world.Create("holder");
    holder.GetTransform().Position({5, 6, 0});
    Canvas& canvas = world.Add<Canvas>("canvas");
    // Attached to the holder after creation, so the canvas inherits a pose it has to cancel out.
    canvas.Owner().SetParent(&holder);
    auto& box = MakeElement(world, "box", canvas.Owner(), {.size = {100, 100}});
    world.Step();
    ExpectRect(box.ScreenRect(), 490, 910, 100, 100);
    // Moved, turned and scaled between frames: the canvas object is placed again each time.
    const struct {
        platform::Vector3 position;
        float turn;
        float scale;
    } moves[] = {{{40, -30, 2}, 0, 1}, {{40, -30, 2}, 30, 1}, {{-7, 3, 0}, 30, 2.5f}};
    for (const auto& m : moves) {
        holder.GetTransform().Position(m.position);
        holder.GetTransform().Rotation(platform::Quaternion::Euler(0, 0, m.turn));
        holder.GetTransform().LocalScale({m.scale, m.scale, m.scale});
        // The step places the canvas again. With the holder scaled by 2.5, its local scale must
        // come out as 0.4 for the world scale below to be 1; the turn and the offset have to be
        // undone in the same way.
        world.Step();
        ExpectRect(box.ScreenRect(), 490, 910, 100, 100);
        const platform::Transform& t = canvas.GetTransform();
        EXPECT_NEAR(t.Position().x, 540.0f, 1e-2f);
        EXPECT_NEAR(t.Position().y, 960.0f, 1e-2f);
        EXPECT_NEAR(t.LossyScale().x, 1.0f, 1e-4f);
    }
}

TEST(CanvasTest, NestedCanvasTakesTheRootScaleAndItsEnabledFlagHidesItsPart) {
    World world;
    world.GetEngine().SetScreenSize(540, 960);
    Canvas& root = MakeCanvas(world, "root");
    auto& panel = MakeElement(world, "panel", root.Owner(), {.size = {400, 400}});
    Canvas& nested = panel.Owner().AddComponent<Canvas>();
    // Both settings would give a scale of 3 on a root canvas. Nested, they are ignored and the
    // root's 0.5 applies.
    nested.constantScaleFactor = 3.0f;
    nested.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    auto& inner = MakeElement(world, "inner", panel.Owner(), {.size = {100, 100}});
    inner.Owner().AddComponent<platform::UIImage>();
    panel.Owner().AddComponent<platform::UIImage>();

    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.RootCanvas(), &root);
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), 0.5f);
    ExpectRect(inner.ScreenRect(), 245, 455, 50, 50);

    std::vector<platform::UIDrawItem> items;
    platform::UISystem::Get().CollectDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    // The panel comes first although its image was added last, so the hierarchy decides and not
    // the order in which components were added.
    EXPECT_EQ(&items[0].graphic->Owner(), &panel.Owner());
    // The item names the root canvas, even for a graphic inside the nested one.
    EXPECT_EQ(items[1].canvas, &root);

    // The nested canvas sits on the panel's own object, so switching it off hides the panel's
    // image along with the inner one. The list still held two items, so being empty now also shows
    // that collecting replaces the old content.
    nested.Enabled(false);
    platform::UISystem::Get().CollectDrawList(items);
    EXPECT_TRUE(items.empty());
    // The reverse case: an enabled nested canvas can't show anything while its root is off.
    root.Enabled(false);
    nested.Enabled(true);
    platform::UISystem::Get().CollectDrawList(items);
    EXPECT_TRUE(items.empty());
}

TEST(CanvasTest, DrawOrderIsSortingOrderThenFirstEnabledThenHierarchy) {
    World world;
    // Created first but drawn last, because the sorting order outranks the order of enabling. The
    // two canvases at 0 are told apart by which was enabled first.
    Canvas& top = MakeCanvas(world, "top", 5);
    Canvas& lowA = MakeCanvas(world, "lowA", 0);
    Canvas& lowB = MakeCanvas(world, "lowB", 0);
    for (Canvas* c : {&top, &lowA, &lowB}) {
        // Parent, child and sibling make the walk visible: a child is drawn right after its parent
        // and before the parent's next sibling.
        auto& parent = MakeElement(world, c->Owner().Name() + "/p", c->Owner());
        parent.Owner().AddComponent<platform::UIImage>();
        auto& child = MakeElement(world, c->Owner().Name() + "/c", parent.Owner());
        child.Owner().AddComponent<platform::UIImage>();
        auto& sibling = MakeElement(world, c->Owner().Name() + "/s", c->Owner());
        sibling.Owner().AddComponent<platform::UIImage>();
    }
    std::vector<platform::UIDrawItem> items;
    platform::UISystem::Get().CollectDrawList(items);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.graphic->Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"lowA/p", "lowA/c", "lowA/s", "lowB/p", "lowB/c",
                                               "lowB/s", "top/p", "top/c", "top/s"}));

    // Re-enabling keeps a canvas's place among equals.
    lowA.Enabled(false);
    lowA.Enabled(true);
    platform::UISystem::Get().CollectDrawList(items);
    // If enabling again counted as new, lowA would move behind lowB and "lowB/p" would be in
    // front.
    EXPECT_EQ(items.front().graphic->Owner().Name(), "lowA/p");
}

TEST(CanvasTest, BadSettingsAreReportedAndReplaced) {
    World world;
    platform::SceneObject& holder = world.Create("holder");
    // The canvas is added under an inactive parent, so it isn't enabled until the bad values are
    // in place. Activating the holder then triggers the check.
    holder.SetActive(false);
    platform::SceneObject& o = world.Create("hud", &holder);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.referenceResolution = {0.0f, 1920.0f};
    canvas.matchWidthOrHeight = 3.0f;
    canvas.planeDistance = -1.0f;
    holder.SetActive(true);

    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "Canvas on 'hud': referenceResolution"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "matchWidthOrHeight"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "planeDistance"));
    // One bad component replaces the whole resolution with the default, while the match value of 3
    // is pulled to 1, the nearest end of its range.
    EXPECT_EQ(canvas.referenceResolution, platform::Vector2(1080.0f, 1920.0f));
    EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, 1.0f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

TEST(CanvasTest, CameraModeWithoutACameraBehavesAsAnOverlay) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // With no camera assigned there is nothing to convert through, so the box must land where an
    // overlay would put it.
    EXPECT_EQ(canvas.EventCamera(), nullptr);
    auto& box = MakeElement(world, "box", canvas.Owner(), {.size = {100, 100}});
    ExpectRect(box.ScreenRect(), 490, 910, 100, 100);
}

}  // namespace

namespace {

// A corner badge and a full-screen panel on a 1080x1920 screen (one pixel per unit), laid out
// in the screen's safe area (top, right, bottom, left insets in pixels).
TEST(CanvasTest, ASafeAreaCanvasLaysOutInsideTheInsets) {
    struct Case {
        const char* what;
        int top, right, bottom, left;
        bool safeArea;
        Rect corner, whole;  // screen rects of the top-left badge and the stretched panel
    };
    // For the notch, the height left is 1920 - 88 - 68 = 1764 starting at y 68, and the badge's
    // top edge lies at 1832, so its rect starts at 1732. When the insets overlap, the area
    // collapses to zero height at the bottom inset, y 1500, and the badge hangs below that line,
    // from 1400.
    const Case cases[] = {
        {"no insets", 0, 0, 0, 0, true, {0, 1820, 100, 100}, {0, 0, 1080, 1920}},
        {"a notch", 88, 0, 68, 0, true, {0, 1732, 100, 100}, {0, 68, 1080, 1764}},
        {"landscape-style sides", 0, 40, 0, 60, true, {60, 1820, 100, 100}, {60, 0, 980, 1920}},
        {"an ordinary canvas", 88, 0, 68, 0, false, {0, 1820, 100, 100}, {0, 0, 1080, 1920}},
        {"insets past each other", 1500, 0, 1500, 0, true, {0, 1400, 100, 100}, {0, 1500, 1080, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.GetEngine().SetSafeAreaInsets(c.top, c.right, c.bottom, c.left);
        Canvas& canvas = MakeCanvas(world, "hud");
        canvas.safeArea = c.safeArea;
        // Anchors and pivot share the top-left corner, so the badge's own corner sits on that of
        // the area and shows the top and left insets directly.
        auto& corner = MakeElement(world, "corner", canvas.Owner(),
                                   {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}});
        auto& whole = MakeElement(world, "whole", canvas.Owner(),
                                  {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        world.Step();
        ExpectRect(corner.ScreenRect(), c.corner.x, c.corner.y, c.corner.width, c.corner.height);
        ExpectRect(whole.ScreenRect(), c.whole.x, c.whole.y, c.whole.width, c.whole.height);
    }
}

TEST(CanvasTest, NegativeSafeAreaInsetsAreRefusedAndTheOldOnesKept) {
    World world;
    world.GetEngine().SetSafeAreaInsets(44, 0, 34, 0);
    // One negative value rejects the whole call. The zeros passed along with it must not be stored
    // either, which the bottom inset still being 34 confirms.
    world.GetEngine().SetSafeAreaInsets(-1, 0, 0, 0);
    EXPECT_EQ(world.GetEngine().SafeInsetTop(), 44);
    EXPECT_EQ(world.GetEngine().SafeInsetBottom(), 34);
    // A single line means that the valid first call logged nothing and the refusal is reported
    // once.
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "Engine: safe-area insets -1,0,0,0 (top, right, bottom, left) must not be "
              "negative; kept 44,0,34,0");
    world.Log().Clear();
}

}  // namespace
