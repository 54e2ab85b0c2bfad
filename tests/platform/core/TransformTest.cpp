/*
 * Checks how world poses are derived through the parent chain, how re-parenting treats them, and
 * how changes are reported through a per-transform version and a static change clock. Objects are
 * created in a World, moved through their Transform, and compared with positions worked out by
 * hand. Refused operations are checked twice: the state must stay as it was and the world's log
 * must hold the error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/World.h"

namespace platform::testing {
namespace {

// Compares each axis on its own against an absolute tolerance, because rotations through
// quaternions leave small rounding errors that exact equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ChildFollowsParentPose) {
    World world;
    SceneObject& parent = world.Create("parent");
    SceneObject& child = world.Create("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.Position({10, 0, 0});
    p.Rotation(Quaternion::Euler(0, 90, 0));
    p.LocalScale({2, 2, 2});
    c.LocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {12, 0, 0});  // forward of a 90° yaw is +x, scaled by 2
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.Right(), {0, 0, -1});
    ExpectNear(c.LossyScale(), {2, 2, 2});

    // Goes the other way, from world to local: the offset from the parent is (0, 0, -4), undoing
    // the yaw gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
    c.Position({10, 0, -4});
    ExpectNear(c.LocalPosition(), {2, 0, 0});
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentKeepsOrResetsWorldPose) {
    World world;
    SceneObject& a = world.Create("a");
    SceneObject& b = world.Create("b");
    a.GetTransform().Position({5, 0, 0});
    b.GetTransform().Position({0, 3, 0});
    b.GetTransform().Rotation(Quaternion::Euler(0, 45, 0));

    // With true the world pose is kept, so the local position becomes (0, 3, 0) - (5, 0, 0) = (-5,
    // 3, 0), which is the value that shows up as the world position after detaching.
    b.SetParent(&a, true);
    ExpectNear(b.GetTransform().Position(), {0, 3, 0});
    EXPECT_NEAR(b.GetTransform().EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(&a.Child(0), &b);

    b.SetParent(nullptr, false);  // local values kept: the world pose jumps
    ExpectNear(b.GetTransform().Position(), {-5, 3, 0});
    EXPECT_EQ(a.ChildCount(), 0u);

    b.SetParent(&a);
    a.SetParent(&b);  // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "own descendant"));
}

TEST(Transform, LookAtUsesWorldUp) {
    World world;
    Transform& t = world.Create("t").GetTransform();
    t.Position({0, 0, 0});
    // The direction is horizontal, so the up axis can stay exactly on world up.
    t.LookAt(Vector3(3, 0, 3));
    ExpectNear(t.Forward(), Vector3(1, 0, 1).Normalized());
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST(Transform, VersionChangesWhenAnAncestorMoves) {
    World world;
    SceneObject& parent = world.Create("parent");
    SceneObject& child = world.Create("child", &parent);
    Transform& c = child.GetTransform();
    (void)c.Position();
    const uint32_t before = c.Version();
    // Writes to the parent alone; the child's version has to change although nobody touched the
    // child itself.
    parent.GetTransform().Position({1, 0, 0});
    EXPECT_NE(c.Version(), before);
    ExpectNear(c.Position(), {1, 0, 0});

    // Writes recorded without reading the pose back in between are each seen.
    const uint32_t afterFirst = c.Version();
    parent.GetTransform().Position({2, 0, 0});
    const uint32_t afterSecond = c.Version();
    EXPECT_NE(afterSecond, afterFirst);
    c.LocalPosition({0, 1, 0});
    EXPECT_NE(c.Version(), afterSecond);
    const uint32_t settled = c.Version();
    (void)c.Position();
    EXPECT_EQ(c.Version(), settled) << "reading does not count as a change";
}

// The clock moves with a write to any transform, and only then.
TEST(Transform, ChangeClockAdvancesWithEveryWriteAnywhere) {
    World world;
    SceneObject& parent = world.Create("parent");
    SceneObject& child = world.Create("child", &parent);
    SceneObject& other = world.Create("other");
    // The rows share the objects above and run in order, so each starts from the state the earlier
    // ones left behind.
    const struct {
        const char* name;
        std::function<void()> act;
        bool changes;
    } rows[] = {
        {"reading poses", [&] { (void)child.GetTransform().Position(); }, false},
        {"a parent's position",
         [&] {
             parent.GetTransform().Position({1, 0, 0});
         },
         true},
        {"a child's local rotation",
         [&] { child.GetTransform().LocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"an unrelated object's scale",
         [&] {
             other.GetTransform().LocalScale({2, 2, 2});
         },
         true},
        {"re-parenting", [&] { other.SetParent(&parent, true); }, true},
        {"a new object", [&] { world.Create("new"); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (void)child.GetTransform().Position();
        // Taken after the child's pose has been read, so work left over from an earlier row is not
        // mistaken for this row's change. The test asks whether the values differ, not by how
        // much.
        const uint32_t before = Transform::ChangeClock();
        row.act();
        EXPECT_EQ(Transform::ChangeClock() != before, row.changes);
    }
}

TEST(SceneObject, LayerOutsideRangeIsRefused) {
    World world;
    SceneObject& o = world.Create("o");
    // Sets a valid layer other than 0 first, so the check can tell a kept value from one reset to
    // zero.
    o.Layer(13);
    o.Layer(32);
    EXPECT_EQ(o.Layer(), 13);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "layer 32 is outside 0..31"));
}

}  // namespace
}  // namespace platform::testing
