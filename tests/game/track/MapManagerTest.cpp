/*
 * Builds small maps of sections and markers and checks the track that the map manager generates
 * from them. Generation runs in the first frame, so each test sets up the hierarchy and the spline
 * first, then steps the world once and reads the control points. Within a section, markers are
 * sorted by distance from the last point so far, then taken in turn as a point and the handle that
 * gives its tangent. Other tests cover generating again, a first section with several markers, and
 * a missing spline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/MapManager.h"
#include "game/track/SplineController.h"
#include "platform/core/Transform.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Korvane::MapManager;
using Korvane::OrientedPoint;
using Korvane::SplineController;
using platform::testing::World;

struct Marker {
    const char* name;
    Vector3 at;
};
using Section = std::vector<Marker>;

// A map object with one child per section and one grandchild per marker, and its track.
struct Map {
    Map(World& world, const std::vector<Section>& sections, Vector3 origin = {}) {
        track = &world.Add<SplineController>("Track");
        map = &world.Add<MapManager>("Map");
        map->GetTransform().Position(origin);
        // The spline and the children must be in place before the first step, which generates the
        // track.
        map->spline = track;
        // Creation order is the hierarchy order that generation follows, and the index in the name
        // shows up in its warning.
        for (size_t s = 0; s < sections.size(); ++s) {
            SceneObject& section = world.Create("Section_" + std::to_string(s), &map->Owner());
            for (const Marker& m : sections[s])
                world.Create(m.name, &section).GetTransform().Position(m.at);
        }
    }
    SplineController* track;
    MapManager* map;
};

// The size check stops the loop from running past the expected lists; tan must be as long as pos.
// A failed ASSERT leaves this helper only, and the calling test goes on.
void ExpectPoints(const std::vector<OrientedPoint>& got, const std::vector<Vector3>& pos,
                  const std::vector<Vector3>& tan, const std::string& what) {
    ASSERT_EQ(got.size(), pos.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].pos, pos[i]) << what << " point " << i;
        EXPECT_EQ(got[i].tan, tan[i]) << what << " point " << i;
    }
}

TEST(MapManager, SortsEachSectionFromTheTrackSoFarAndPairsPointsWithHandles) {
    struct Row {
        const char* name;
        std::vector<Section> sections;
        std::vector<Vector3> pos, tan;
    };
    // A default vector is the expected tangent of a point that has no handle after it.
    const Vector3 z;
    // In the first row the last point is the origin, so distances 10, 4 and 12 sort to 4, 10, 12:
    // a point at 4, its handle at 10 and a point at 12. The tangent is handle minus point, 10 - 4
    // = 6. In the second row the handle (0, 0, 2) gives the point (1, 0, 0) the tangent (-1, 0,
    // 2). The empty section in the third adds nothing. In the last, "EndPath_2" contains "Path"
    // and becomes the handle of "Path_x", 8 - 6 = 2.
    const Row rows[] = {
        {"sorted by distance from the last point",
         {{{"Path_0", {0, 0, 0}}},
          {{"Path_a", {0, 0, 10}}, {"Path_b", {0, 0, 4}}, {"Path_c", {0, 0, 12}}}},
         {{0, 0, 0}, {0, 0, 4}, {0, 0, 12}},
         {z, {0, 0, 6}, z}},
        {"five markers: point, handle, point, handle, point",
         {{{"Path_start", {0, 0, 0}}},
          {{"Path_E", {0, 0, 5}},
           {"Path_C", {0, 0, 3}},
           {"Path_A", {1, 0, 0}},
           {"Path_D", {0, 0, 4}},
           {"Path_B", {0, 0, 2}}}},
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {0, 0, 5}},
         {z, {-1, 0, 2}, {0, 0, 1}, z}},
        {"sections in hierarchy order, never sorted among themselves",
         {{{"Path_0", {0, 0, 0}}}, {{"Path_far", {0, 0, 20}}}, {}, {{"Path_near", {0, 0, 5}}}},
         {{0, 0, 0}, {0, 0, 20}, {0, 0, 5}},
         {z, z, z}},
        {"names: substring and case-sensitive",
         {{{"Path_0", {0, 0, 0}}},
          {{"EndPath_2", {0, 0, 8}},
           {"path_1", {0, 0, 1}},
           {"Pillar", {0, 0, 2}},
           {"Path_x", {0, 0, 6}}}},
         {{0, 0, 0}, {0, 0, 6}},
         {z, {0, 0, 2}}},
    };
    for (const Row& row : rows) {
        World world;
        Map m(world, row.sections);
        world.Step(1);
        ExpectPoints(m.track->controlPoints, row.pos, row.tan, row.name);
        EXPECT_GT(m.track->GetPointsCount(), 0) << row.name;
        // A first section with a single marker is the expected layout, so nothing is logged.
        EXPECT_TRUE(world.Log().Lines().empty()) << row.name;
    }
}

TEST(MapManager, OnlyDirectChildrenOfASectionAreMarkersAndOldPointsGo) {
    World world;
    Map m(world, {{{"Path_0", {0, 0, 0}}}, {{"Path_1", {0, 0, 4}}}});
    // A marker's own child is not a marker, whatever its name.
    SceneObject& marker = m.map->Owner().Child(1).Child(0);
    // If it were picked up, this one at z = 1 would sort first and turn the marker at 4 into its
    // handle.
    world.Create("Path_3", &marker).GetTransform().Position({0, 0, 1});
    // Leftover points that generation must replace, not extend.
    m.track->controlPoints = {OrientedPoint({9, 9, 9}, {}), OrientedPoint({8, 8, 8}, {})};
    world.Step(1);
    ExpectPoints(m.track->controlPoints, {{0, 0, 0}, {0, 0, 4}}, {{}, {}}, "first frame");
    // The path starts and ends exactly on the first and last control points.
    EXPECT_EQ(m.track->pathPoints.front().pos, Vector3(0, 0, 0));
    EXPECT_EQ(m.track->pathPoints.back().pos, Vector3(0, 0, 4));

    // Moving a marker and generating again rebuilds points and path from the new layout.
    marker.GetTransform().Position({0, 0, 10});
    // Takes effect at once, with no frame in between.
    m.map->GenerateLevel();
    ExpectPoints(m.track->controlPoints, {{0, 0, 0}, {0, 0, 10}}, {{}, {}}, "again");
    EXPECT_EQ(m.track->pathPoints.back().pos, Vector3(0, 0, 10));
}

// With no earlier point to measure from, the map's own position at z = 2 is used: distances 7, 1
// and 3 give the order 3, 5, 9. So 3 is a point with its handle at 5, tangent 2, and 9 is the last
// point. The empty section before it does not count as the first.
TEST(MapManager, FirstSectionWithSeveralMarkersSortsFromTheMapAndSaysSo) {
    World world;
    Map m(world, {{}, {{"Path_far", {0, 0, 9}}, {"Path_near", {0, 0, 3}}, {"Path_mid", {0, 0, 5}}}},
          {0, 0, 2});
    world.Step(1);
    ExpectPoints(m.track->controlPoints, {{0, 0, 3}, {0, 0, 9}}, {{0, 0, 2}, {}}, "from the map");
    // A warning, not an error: the track is still generated.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning,
                                     "MapManager 'Map': section 'Section_1' is the first with "
                                     "markers and holds 3 (one expected); sorted from the map's "
                                     "position"));
}

TEST(MapManager, WithoutATrackItSaysSoAndTouchesNothing) {
    World world;
    Map m(world, {{{"Path_0", {0, 0, 0}}}});
    // Cleared before the first step, so generation finds no spline and leaves the track's points
    // empty.
    m.map->spline.Reset();
    world.Step(1);
    EXPECT_TRUE(m.track->controlPoints.empty());
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Error, "MapManager 'Map': no spline set; the track is not generated"));
}

}  // namespace
