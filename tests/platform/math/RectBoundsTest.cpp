/*
 * Checks the 2D rectangle and the 3D box by changing or querying small shapes whose edges are easy
 * to work out by hand. Rect is described by its minimum corner and size, Bounds by its centre and
 * half size. They treat their borders differently: Rect leaves out its upper edges and ignores
 * touching neighbours, while Bounds counts its surface as inside and touching as intersecting.
 */
#include <gtest/gtest.h>

#include "MathPrint.h"

namespace {

using namespace platform;

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
    const Rect start(1, 2, 10, 20);  // x 1..11, y 2..22
    const struct {
        const char* name;
        void (*apply)(Rect&);
        Rect expected;
    } cases[] = {
        {"xMin", [](Rect& r) { r.xMin(3); }, {3, 2, 8, 20}},
        {"xMax", [](Rect& r) { r.xMax(5); }, {1, 2, 4, 20}},
        {"yMin", [](Rect& r) { r.yMin(-2); }, {1, -2, 10, 24}},
        {"yMax", [](Rect& r) { r.yMax(10); }, {1, 2, 10, 8}},
        {"xMin past xMax", [](Rect& r) { r.xMin(15); }, {15, 2, -4, 20}},
        {"center",
         [](Rect& r) {
             // Centring moves the rectangle and keeps its size, so the corner lands half a size
             // away at (-5, -10).
             r.center({0, 0});
         },
         {-5, -10, 10, 20}},
        {"size",
         [](Rect& r) {
             r.size({4, 5});
         },
         {1, 2, 4, 5}},
        {"position",
         [](Rect& r) {
             r.position({7, 8});
         },
         {7, 8, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect r = start;
        c.apply(r);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(Rect, AccessorsAndMinMaxRect) {
    const Rect r = Rect::MinMaxRect(-1, 2, 3, 10);
    EXPECT_EQ(r, Rect(-1, 2, 4, 8));
    EXPECT_EQ(r.xMax(), 3.0f);
    EXPECT_EQ(r.yMax(), 10.0f);
    EXPECT_EQ(r.center(), Vector2(1, 6));
    EXPECT_EQ(r.size(), Vector2(4, 8));
    EXPECT_EQ(r.position(), Vector2(-1, 2));
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));
}

// With the upper edges left out, a point on the border between two adjoining rectangles belongs to
// just one of them.
TEST(Rect, ContainsIsHalfOpenAndOverlapsIgnoresTouching) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 5}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));
    EXPECT_FALSE(r.Contains({-0.01f, 5}));
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, -5, 5, 5}));
}

TEST(Bounds, EncapsulateGrowsToIncludeEverything) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b, Bounds({0, 0, 0}, {2, 2, 2}));
    // The constructor takes the full size, so the box runs from -1 to 1. Reaching x = 3 keeps the
    // minimum at -1 and shifts the centre to 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    // The added box spans y from -5.5 to -4.5 and z from -2 to 2.
    b.Encapsulate(Bounds({0, -5, 0}, {1, 1, 4}));
    EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -2));
    EXPECT_EQ(b.max(), Vector3(3, 1, 2));
    Bounds fromPoints;
    // Starting from the first point keeps the default box from being merged into the result.
    fromPoints.SetMinMax({1, 1, 1}, {1, 1, 1});
    for (const Vector3& p : {Vector3(2, 0, 1), Vector3(0, 3, -1)})
        fromPoints.Encapsulate(p);
    EXPECT_EQ(fromPoints.min(), Vector3(0, 0, -1));
    EXPECT_EQ(fromPoints.max(), Vector3(2, 3, 1));
}

TEST(Bounds, SizeExpandAndMinMax) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    // Expand adds to the full size, so 2 moves each face by 1. A negative amount shrinks, here
    // flattening z from 8 to 0.
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(4, 6, 8));
    b.Expand({0, 0, -8});
    EXPECT_EQ(b.size(), Vector3(4, 6, 0));
    b.size({1, 1, 1});
    EXPECT_EQ(b.min(), Vector3(0.5f, 1.5f, 2.5f));
    b.SetMinMax({0, 0, 0}, {4, 2, 2});
    EXPECT_EQ(b.center, Vector3(2, 1, 1));
}

TEST(Bounds, ContainmentIntersectionAndDistance) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // on the surface
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
    // Each coordinate is clamped to the box by itself, so a point inside comes back unchanged.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
    // The nearest point is (1, 1, 0), leaving 3 and 4 on the two axes. Inside the box the distance
    // is 0.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9 + 16);
    EXPECT_EQ(b.SqrDistance({0.5f, 0, 0}), 0.0f);
}

}  // namespace
