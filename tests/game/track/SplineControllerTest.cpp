#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/track/SplineController.h"
#include "platform/testing/World.h"
#include "support/AllocCounter.h"

namespace {

using Korvane::OrientedPoint;
using Korvane::SplineController;
using platform::Quaternion;
using platform::Vector3;
using platform::testing::World;

// A track whose fields are set before its creation hooks run, as scene data would.
SplineController& MakeTrack(World& world, std::vector<OrientedPoint> points, float step = 0.5f,
                            float stepResolution = 500.0f, bool closed = false,
                            int subdivisions = 8) {
    platform::SceneObject& o = world.Create("Track");
    // The object must be inactive before the component is added; on an active one the creation
    // hooks could run with default fields and build the path from those.
    o.SetActive(false);
    auto& track = o.AddComponent<SplineController>();
    track.controlPoints = std::move(points);
    track.step = step;
    track.stepResolution = stepResolution;
    track.closedPath = closed;
    track.subdivisions = subdivisions;
    // Activation lets the hooks see the finished fields, so a test that needs other settings makes
    // another track instead of changing this one.
    o.SetActive(true);
    world.Step();
    // The world owns the object, so the reference is good only while the caller's World lives.
    return track;
}

void ExpectSpacing(const SplineController& track, float step) {
    const auto& p = track.pathPoints;
    // Every sampled neighbour is at least `step` away and at most one sample further; the
    // final point (the last control point itself) may lie closer.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const float d = Vector3::Distance(p[i - 1].pos, p[i].pos);
        EXPECT_GE(d, step) << "at " << i;
        EXPECT_LT(d, step + 0.05f) << "at " << i;
        EXPECT_NE(p[i - 1].pos, p[i].pos) << "at " << i;
    }
}

TEST(SplineController, TwoPointTrackRunsStraightAndEndsOnTheLastControlPoint) {
    World world;
    auto& track = MakeTrack(
        world, {OrientedPoint({0, 0, 0}, {0, 0, 1}), OrientedPoint({0, 0, 10}, {0, 0, 1})});
    ASSERT_GE(track.GetPointsCount(), 20);
    EXPECT_LE(track.GetPointsCount(), 21);
    ExpectSpacing(track, 0.5f);
    EXPECT_EQ(track.pathPoints.front().pos, Vector3(0, 0, 0));
    EXPECT_EQ(track.pathPoints.back().pos, Vector3(0, 0, 10));
    EXPECT_EQ(track.pathPoints.back().tan, Vector3(0, 0, 1));

    const OrientedPoint start = track.GetPositionAtTime(0.0f);
    EXPECT_EQ(start.pos, Vector3(0, 0, 0));
    EXPECT_EQ(start.rot * Vector3::Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(track.GetPositionAtTime(1.0f).pos, Vector3(0, 0, 10));
    EXPECT_NEAR(track.ApproximateLength(), 10.0f, 1e-3f);
    EXPECT_NEAR(track.ApproximateSegmentLength(0, 1), 10.0f, 1e-3f);

    // Out-of-range times clamp.
    const struct { float t, same; } rows[] = {{-3.0f, 0.0f}, {7.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& row : rows) {
        const OrientedPoint a = track.GetPositionAtTime(row.t),
                            b = track.GetPositionAtTime(row.same);
        EXPECT_EQ(a.pos, b.pos) << row.t;
        EXPECT_EQ(a.rot, b.rot) << row.t;
    }
}

TEST(SplineController, JoinedSegmentsDoNotRepeatTheSharedSample) {
    World world;
    auto& track =
        MakeTrack(world, {OrientedPoint({0, 0, 0}, {0, 0, 2}), OrientedPoint({0, 0, 5}, {0, 0, 2}),
                          OrientedPoint({5, 0, 10}, {0, 0, 2})});
    ExpectSpacing(track, 0.5f);
    EXPECT_EQ(track.pathPoints.back().pos, Vector3(5, 0, 10));
    // Positions are continuous across the joint and the queries bend smoothly.
    for (float t = 0.0f; t < 1.0f; t += 0.01f) {
        const float d = Vector3::Distance(track.GetPositionAtTime(t).pos,
                                          track.GetPositionAtTime(t + 0.01f).pos);
        EXPECT_LT(d, 0.5f) << t;
    }
}

TEST(SplineController, ClosedPathAddsTheClosingSegmentOnlyWhenLongerThanAStep) {
    World world;
    const std::vector<OrientedPoint> loop = {OrientedPoint({0, 0, 0}, {0, 0, 4}),
                                             OrientedPoint({0, 0, 10}, {4, 0, 0})};
    auto& open = MakeTrack(world, loop);
    auto& closed = MakeTrack(world, loop, 0.5f, 500.0f, true);
    const float closing = closed.ApproximateSegmentLength(1, 0);
    const int n = static_cast<int>(closing / 0.5f);
    ASSERT_GT(n, 2);
    EXPECT_EQ(closed.GetPointsCount(), open.GetPointsCount() + n);
    // The closing samples run from the last control point back to the first; the path still
    // ends on the last control point.
    EXPECT_EQ(closed.pathPoints[size_t(open.GetPointsCount() - 1)].pos, Vector3(0, 0, 10));
    EXPECT_EQ(closed.pathPoints[size_t(closed.GetPointsCount() - 2)].pos, Vector3(0, 0, 0));
    EXPECT_EQ(closed.pathPoints.back().pos, Vector3(0, 0, 10));

    // A closing segment shorter than one step adds nothing.
    const std::vector<OrientedPoint> shortLoop = {OrientedPoint({0, 0, 0}, {0, 0, 0.1f}),
                                                  OrientedPoint({0, 0, 0.3f}, {0, 0, -0.1f})};
    auto& shortOpen = MakeTrack(world, shortLoop, 0.1f);
    auto& shortClosed = MakeTrack(world, shortLoop, 0.4f, 500.0f, true);
    auto& reference = MakeTrack(world, shortLoop, 0.4f);
    EXPECT_GT(shortOpen.GetPointsCount(), 2);
    EXPECT_EQ(shortClosed.GetPointsCount(), reference.GetPointsCount());
}

TEST(SplineController, ZeroTangentsGiveIdentityRotations) {
    World world;
    // Two samples per segment and a step shorter than the segment: the last sample is kept
    // and the last control point appended after it, so the path ends on two equal points.
    auto& track =
        MakeTrack(world, {OrientedPoint({0, 0, 0}, {0, 0, 0}), OrientedPoint({0, 0, 4}, {0, 0, 0})},
                  1.0f, 2.0f);
    ASSERT_EQ(track.GetPointsCount(), 3);
    EXPECT_EQ(track.pathPoints[1].pos, track.pathPoints[2].pos);
    EXPECT_EQ(track.pathPoints[0].rot, Quaternion::Identity());  // zero tangent at the start
    const OrientedPoint end = track.GetPositionAtTime(1.0f);
    EXPECT_EQ(end.pos, Vector3(0, 0, 4));
    EXPECT_EQ(end.tan, Vector3::Zero());
    EXPECT_EQ(end.rot, Quaternion::Identity());
    EXPECT_EQ(track.GetPositionAtTime(0.0f).rot, Quaternion::Identity());
    // In between the straight blend faces along the track.
    EXPECT_EQ(track.GetPositionAtTime(0.25f).rot * Vector3::Forward(), Vector3(0, 0, 1));
}

TEST(SplineController, UnusableSamplingIsRefusedWithOneErrorNamingTheTrack) {
    const struct {
        float stepResolution;
        int subdivisions;
        const char* message;
    } rows[] = {
        {1.0f, 8, "SplineController 'Track': stepResolution 1 is below 2; the track is not built"},
        {0.0f, 8, "SplineController 'Track': stepResolution 0 is below 2; the track is not built"},
        {500.0f, 1, "SplineController 'Track': subdivisions 1 is below 2; the track is not built"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        World world;
        auto& track = MakeTrack(
            world, {OrientedPoint({0, 0, 0}, {0, 0, 1}), OrientedPoint({0, 0, 10}, {0, 0, 1})},
            0.5f, row.stepResolution, false, row.subdivisions);
        EXPECT_EQ(world.Log().Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(world.Log().Contains(platform::LogLevel::Error, row.message));
        EXPECT_EQ(track.GetPointsCount(), 0);
        EXPECT_EQ(track.GetPositionAtTime(0.5f).pos, Vector3::Zero());
    }
}

TEST(SplineController, FewerThanTwoControlPointsGiveAnEmptyPath) {
    World world;
    auto& none = MakeTrack(world, {});
    auto& one = MakeTrack(world, {OrientedPoint({1, 2, 3}, {0, 0, 1})});
    EXPECT_EQ(none.GetPointsCount(), 0);
    EXPECT_EQ(one.GetPointsCount(), 0);
    // Too few points count as an empty track, not as a bad setting. Both tracks share this world,
    // so one check of the log covers them.
    EXPECT_EQ(world.Log().Count(platform::LogLevel::Error), 0u);
}

TEST(SplineController, PositionQueriesAllocateNothing) {
    World world;
    auto& track =
        MakeTrack(world, {OrientedPoint({0, 0, 0}, {0, 0, 4}), OrientedPoint({0, 0, 10}, {4, 0, 0}),
                          OrientedPoint({10, 0, 10}, {4, 0, 0})});
    // Counting starts after the track is built, because building fills the path vector and is
    // allowed to allocate.
    platform::testing::AllocCounter allocs;
    float sum = 0.0f;
    for (int i = 0; i <= 1000; ++i)
        sum += track.GetPositionAtTime(static_cast<float>(i) / 1000.0f).pos.x;
    EXPECT_EQ(allocs.Count(), 0u);
    // Using the sum keeps the queries from being optimised away and shows that they returned real
    // positions, since x runs from 0 to 10.
    EXPECT_GT(sum, 0.0f);
}

}  // namespace

namespace {

// Between two path points the track bends along the first one's unit tangent scaled to half
// their distance: off the chord on a curve, and not as far as a full-distance handle would go.
TEST(SplineController, BetweenPathPointsTheHandleIsHalfTheirDistance) {
    World world;
    auto& track = MakeTrack(world, {});
    track.pathPoints = {OrientedPoint({0, 0, 0}, {1, 0, 0}), OrientedPoint({0, 0, 2}, {0, 0, 1})};
    const struct {
        float t;
        Vector3 pos;
        Vector3 tan;
    } rows[] = {
        // H = (1, 0, 0): A = lerp(P0, H, t), B = lerp(H, P1, t), position lerp(A, B, t).
        {0.5f, {0.5f, 0, 0.5f}, Vector3(0, 0, 1)},
        {0.25f, {0.375f, 0, 0.125f}, Vector3(0.5f, 0, 0.5f).Normalized()},
        {0.0f, {0, 0, 0}, Vector3(1, 0, 0)},
    };
    for (const auto& row : rows) {
        const OrientedPoint p = track.GetPositionAtTime(row.t);
        EXPECT_NEAR(Vector3::Distance(p.pos, row.pos), 0.0f, 1e-6f) << row.t;
        EXPECT_NEAR(Vector3::Distance(p.tan, row.tan), 0.0f, 1e-6f) << row.t;
    }
}

}  // namespace
