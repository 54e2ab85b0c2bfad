/*
 * Checks the conversion from screen pixels to an element's local coordinates, and the hit test
 * that goes with it. The local result is measured from the element's pivot in its own unscaled
 * units, so canvas scale, rotation and parent scale all have to be undone. Conversion can succeed
 * for a point outside the rect; whether it lies inside is a separate question. Where no sensible
 * answer exists, both calls return false and the output variable keeps its value.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace {

using platform::Canvas;
using platform::Quaternion;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::testing::World;
using uitest::MakeCanvas;
using uitest::MakeElement;

// A pixel on the 1080x1920 screen, the local point it should convert to, and whether the element
// contains it.
struct PointCase {
    Vector2 screen;  // at 1080x1920
    Vector2 local;
    bool inside;
};

TEST(ScreenPointTest, OverlayPointsConvertToElementLocalCoordinatesAtEveryScale) {
    // A 200x100 element with its pivot at its lower-left corner, placed at canvas (100, 50)
    // from the centre: it covers screen x 640..840, y 1010..1110 at one pixel per unit.
    const PointCase cases[] = {
        {{640, 1010}, {0, 0}, true},     // pivot, min edges inclusive
        {{740, 1060}, {100, 50}, true},  // centre
        {{839.5f, 1109.5f}, {199.5f, 99.5f}, true},
        {{840, 1060}, {200, 50}, false},  // max edge exclusive
        {{639, 1060}, {-1, 50}, false},
        {{540, 960}, {-100, -50}, false},  // screen centre
    };
    // The screen point is scaled with the screen while the expected local point is not. At scale
    // 0.5 the pixel (370, 530) must still give (100, 50).
    for (float s : {1.0f, 0.5f, 2.0f}) {
        World world;
        world.GetEngine().SetScreenSize(int(1080 * s), int(1920 * s));
        Canvas& canvas = MakeCanvas(world, "canvas");
        RectTransform& rt =
            MakeElement(world, "e", canvas.Owner(),
                        {.pivot = {0, 0}, .position = {100, 50}, .size = {200, 100}});
        for (const PointCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << s << " point " << c.screen.x << "," << c.screen.y);
            // Starts far from the expected results, so a call that returned true without writing
            // the point would fail.
            Vector2 local{-999, -999};
            const Vector2 screen{c.screen.x * s, c.screen.y * s};
            ASSERT_TRUE(
                RectTransform::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local));
            EXPECT_NEAR(local.x, c.local.x, 1e-2f);
            EXPECT_NEAR(local.y, c.local.y, 1e-2f);
            // The hit test includes the lower edges and excludes the upper ones, so a point on the
            // border between two adjoining elements belongs to one of them.
            EXPECT_EQ(RectTransform::RectangleContainsScreenPoint(rt, screen, nullptr), c.inside);
        }
    }
}

TEST(ScreenPointTest, ConversionsHonourTheTransformRotationAndScale) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    // A long thin bar, turned upright.
    RectTransform& bar = MakeElement(world, "bar", canvas.Owner(), {.size = {200, 20}});
    // After the quarter turn the bar covers x 530..550 and y 860..1060. The first two points hit
    // it just because of the turn, and (620, 960) would have hit it before.
    bar.GetTransform().LocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(bar, {540, 1040}));
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(bar, {540, 880}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(bar, {620, 960}));
    // The screen rect of a turned element is the upright box around it, so width and height swap
    // here.
    const platform::Rect screen = bar.ScreenRect();
    EXPECT_NEAR(screen.width, 20.0f, 1e-2f);
    EXPECT_NEAR(screen.height, 200.0f, 1e-2f);

    // A parent scaled by two doubles what its children cover on screen.
    RectTransform& group = MakeElement(world, "group", canvas.Owner(), {.position = {-300, 0}});
    group.GetTransform().LocalScale({2, 2, 1});
    RectTransform& dot =
        MakeElement(world, "dot", group.Owner(), {.position = {10, 0}, .size = {10, 10}});
    Vector2 local;
    // The group's pivot is at pixel (240, 960), and doubling puts the dot's centre at 240 + 2 * 10
    // = 260. The point lies 10 pixels above that centre, which is 5 of the dot's own units.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(dot, {260, 970}, nullptr, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 5.0f, 1e-3f);
}

TEST(ScreenPointTest, DegeneratePlanesAndBadPointsAreMisses) {
    World world;
    Canvas& canvas = MakeCanvas(world, "canvas");
    // Centred on the screen, so (540, 960) would be a hit if the transform were left alone.
    RectTransform& rt = MakeElement(world, "e", canvas.Owner());
    Vector2 local{7, 7};
    // Scaled to nothing (a hidden dot): no point lands on it.
    rt.GetTransform().LocalScale({0, 0, 0});
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rt, {540, 960}));
    // Turned edge-on to the screen.
    rt.GetTransform().LocalScale({1, 1, 1});
    rt.GetTransform().LocalRotation(Quaternion::Euler(0, 90, 0));
    // An overlay point looks straight along the screen's depth axis, which is parallel to the
    // plane of an element turned by 90 degrees, so there is no single crossing point.
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    rt.GetTransform().LocalRotation(Quaternion::Identity());
    // With the rotation undone the element is hittable again, leaving the NaN coordinate as the
    // cause of the miss.
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {NAN, 960}, nullptr, local));
    // After three failed conversions the starting value is intact, so callers keep their old point
    // on a miss.
    EXPECT_EQ(local, Vector2(7, 7));
}

}  // namespace
