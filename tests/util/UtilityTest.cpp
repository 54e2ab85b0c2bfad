/*
 * Checks vector helpers against hand-worked values, then a ray distance helper against two boxes
 * on different layers. Only the ray test needs a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/testing/World.h"
#include "util/Utility.h"

namespace {

using Korvane::Utility;
using platform::Vector3;

TEST(Utility, DirectionSideAndRemap) {
    // The difference (0, 0, 5) is scaled to length 1; equal points give zero, not a division by
    // zero length.
    EXPECT_EQ(Utility::Direction({1, 0, 0}, {1, 0, 5}), Vector3(0, 0, 1));
    EXPECT_EQ(Utility::Direction({1, 2, 3}, {1, 2, 3}), Vector3::Zero());
    const struct {
        Vector3 target;
        float side;
    } rows[] = {
        {{0, 0, 1}, 1.0f},   // straight ahead
        {{0, 0, -1}, 1.0f},  // straight behind
        {{1, 0, 1}, 1.0f},   // to the right (y up, z forward, x right)
        {{-1, 0, 1}, -1.0f},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utility::AngleDir({0, 0, 1}, row.target, {0, 1, 0}), row.side);
    EXPECT_FLOAT_EQ(Utility::IntervalRemapper(0, 10, 100, 200, 5), 150.0f);
    // Input beyond the source range is extrapolated, not clamped: 100 + 20 * 10 = 300.
    EXPECT_FLOAT_EQ(Utility::IntervalRemapper(0, 10, 100, 200, 20), 300.0f);
}

TEST(Utility, RayDistanceCastsAgainstTheNamedLayers) {
    platform::testing::World world;
    auto box = [&](float z, int layer) {
        platform::SceneObject& o = world.Create("Box");
        // Inactive until layer, collider and position are set, so the box becomes active with its
        // final values.
        o.SetActive(false);
        o.Layer(layer);
        o.AddComponent<platform::BoxCollider>();
        o.GetTransform().Position(Vector3(0, 0, z));
        o.SetActive(true);
    };
    // The near face lies half a unit before the centre, hence the expected 5 and 8.
    box(5.5f, 9);  // "Obstacle", nearer
    box(8.5f, 0);  // "Default"
    world.Step();
    const platform::Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(Utility::GetRayDistance(ray, 20.0f).distance, 8.0f);  // no masks: Default
    EXPECT_FLOAT_EQ(Utility::GetRayDistance(ray, 20.0f, {"Obstacle"}).distance, 5.0f);
    const std::vector<std::string> both = {"Default", "Obstacle"};
    EXPECT_FLOAT_EQ(Utility::GetRayDistance(ray, 20.0f, both).distance, 5.0f);
    // The second vector gives only a direction: the hit at 8 lies beyond its length of 3.
    EXPECT_FLOAT_EQ(Utility::GetRayDistance({0, 0, 0}, {0, 0, 3}, 20.0f).distance, 8.0f);
    // A reach of 7 ends before the Default box at 8, and the nearer box is not in the default
    // mask.
    const platform::RaycastHit miss = Utility::GetRayDistance(ray, 7.0f);
    EXPECT_EQ(miss.distance, 0.0f);
    EXPECT_FALSE(miss.collider);
    EXPECT_EQ(Utility::GetRayDistance({0, 0, 0}, {0, 0, -3}, 20.0f).distance, 0.0f);
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

}  // namespace
