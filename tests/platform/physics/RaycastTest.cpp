/*
 * Checks what Physics::Raycast hits, at what distance and with which normal, and what it leaves in
 * the record on a miss. A table of rays runs against one shape at a time, with a new World for
 * each row; separate tests cover transforms, layer masks, triggers, moved or disabled colliders
 * and unusable arguments. Moves and layer changes made by code reach the queries at the next sync
 * or physics step, so each test syncs or steps before its first ray.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using World = platform::testing::World;
using physics_test::MakeBox;

// The shape under test always sits on an object named "Target" at the origin.
using Build = std::function<void(World&)>;

void UnitBox(World& w) {
    MakeBox(w, "Target", Vector3::Zero(), {2, 2, 2});
}

void UnitSphere(World& w) {
    physics_test::MakeSphere(w, "Target", Vector3::Zero(), 1.0f);
}

Build Capsule(int direction) {
    // The direction is captured by value because the builder runs long after this call has
    // returned. The height includes the caps: 3 with radius 0.5 puts the ends 1.5 from the centre
    // and leaves a straight side from -1 to 1. Directions 0, 1 and 2 lay the capsule along x, y
    // and z.
    return [direction](World& w) {
        auto& c = w.Add<CapsuleCollider>("Target");
        c.radius = 0.5f;
        c.height = 3.0f;
        c.direction = direction;
    };
}

void Controller(World& w) {
    auto& c = w.Add<CharacterController>("Target");
    c.radius = 0.5f;
    c.height = 2.0f;
    // Raised by half its height, the shape stands on y = 0 with its top at 2, so a ray falling
    // from y = 5 travels 3.
    c.center = {0, 1, 0};
}

// A 2 x 2 quad in the y = 0 plane.
void Quad(World& w) {
    auto& m = w.Add<MeshCollider>("Target");
    const std::vector<Vector3> v{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2. The rays from above and
    // below aim at x = 0.2, z = 0.3, off that diagonal, so a single triangle answers. Both sides
    // can be hit, and the normal faces the side the ray came from.
    const std::vector<int32_t> i{0, 1, 2, 0, 2, 3};
    m.SetMesh(v, i);
}

// One row of the table. The distance and normal are compared only when a hit is expected; rows
// that expect a miss fill them with 0 and {}.
struct RayCase {
    const char* name;
    Build build;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hit;
    float distance;
    Vector3 normal;
};

class RayAgainstShape : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstShape, NearestHitOrEmptyRecord) {
    const RayCase& c = GetParam();
    World world;
    c.build(world);
    Physics::SyncTransforms();

    RaycastHit hit;
    hit.distance = 123.0f;  // must be cleared on a miss
    const bool got =
        Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::kAllLayers, hit);
    // Fatal on a mismatch, because the checks below read the record according to the expected
    // result.
    ASSERT_EQ(got, c.hit);
    if (!c.hit) {
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_FALSE(hit.collider);
        EXPECT_EQ(hit.point, Vector3::Zero());
        return;
    }
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->Owner().Name(), "Target");
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f)
        << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
    // Distances are in world units whatever the length of the direction. In
    // BoxUnnormalizedDirection the ray starts at z = 7 with direction -3; normalized and
    // multiplied by 6, it ends on the face at z = 1.
    const Vector3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0.0f, 1e-4f);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// Accepted as a maximum distance, as one row shows, but refused as part of a direction in the test
// of bad rays.
const float kInf = std::numeric_limits<float>::infinity();

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const RayCase& row, std::ostream* os) {
    *os << row.name;
}

// The rows fix the edge cases. A ray that starts inside a solid shape, or on the surface of the
// box or mesh, misses it. Grazing counts as a hit: the sphere of radius 1 is met at y = 1 and
// missed at y = 1.01. The maximum distance has to reach the surface, so 3.99 fails against a face
// 4 away. The lambda at the end turns each row's name into the test's name, so names must be
// unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayAgainstShape,
    ::testing::Values(
        RayCase{"BoxFromOutside", UnitBox, {-5, 0, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        RayCase{
            "BoxUnnormalizedDirection", UnitBox, {0, 0, 7}, {0, 0, -3}, kInf, true, 6, {0, 0, 1}},
        RayCase{"BoxFromInside", UnitBox, {0.5f, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"BoxStartingOnFace", UnitBox, {-1, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"BoxAlongFaceTouchesEdge", UnitBox, {-5, 1, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        RayCase{"BoxJustAboveFace", UnitBox, {-5, 1.001f, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"BoxTooShort", UnitBox, {-5, 0, 0}, {1, 0, 0}, 3.99f, false, 0, {}},
        RayCase{"BoxPointingAway", UnitBox, {-5, 0, 0}, {-1, 0, 0}, 10, false, 0, {}},
        RayCase{"SphereFromOutside", UnitSphere, {0, 0, -5}, {0, 0, 1}, 10, true, 4, {0, 0, -1}},
        RayCase{"SphereFromInside", UnitSphere, {0.2f, 0.2f, 0}, {0, 1, 0}, 10, false, 0, {}},
        RayCase{"SphereTangent", UnitSphere, {-5, 1, 0}, {1, 0, 0}, 10, true, 5, {0, 1, 0}},
        RayCase{"SphereMissing", UnitSphere, {-5, 1.01f, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"CapsuleSide", Capsule(1), {-5, 0.3f, 0}, {1, 0, 0}, 10, true, 4.5f, {-1, 0, 0}},
        RayCase{"CapsuleCap", Capsule(1), {0, 5, 0}, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}},
        RayCase{"CapsuleFromInside", Capsule(1), {0, 1.2f, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"CapsuleAlongSide", Capsule(1), {-0.5f, -5, 0}, {0, 1, 0}, 10, true, 4, {-1, 0, 0}},
        RayCase{"CapsuleMissing", Capsule(1), {-0.51f, -5, 0}, {0, 1, 0}, 10, false, 0, {}},
        RayCase{"CapsuleAlongX", Capsule(0), {-5, 0, 0}, {1, 0, 0}, 10, true, 3.5f, {-1, 0, 0}},
        RayCase{
            "CapsuleAlongXFromAbove", Capsule(0), {1, 5, 0}, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0}},
        RayCase{"CapsuleAlongZ", Capsule(2), {0, 0, 5}, {0, 0, -1}, 10, true, 3.5f, {0, 0, 1}},
        RayCase{"ControllerTop", Controller, {0, 5, 0}, {0, -1, 0}, 10, true, 3, {0, 1, 0}},
        RayCase{"ControllerFromInside", Controller, {0, 1, 0}, {0, 0, 1}, 10, false, 0, {}},
        RayCase{"MeshFromAbove", Quad, {0.2f, 5, 0.3f}, {0, -1, 0}, 10, true, 5, {0, 1, 0}},
        RayCase{"MeshFromBelow", Quad, {0.2f, -5, 0.3f}, {0, 1, 0}, 10, true, 5, {0, -1, 0}},
        RayCase{"MeshAlongFace", Quad, {-5, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        RayCase{"MeshStartingOnFace", Quad, {0, 0, 0}, {0, -1, 0}, 10, false, 0, {}},
        RayCase{"MeshMissing", Quad, {3, 5, 0}, {0, -1, 0}, 10, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, RotatedScaledAndOffsetShapesFollowTheirTransform) {
    World world;
    // Turned 45 degrees about up: the face met by a ray along +x is the box's own left face.
    BoxCollider& box = MakeBox(world, "Box", Vector3::Zero(), {2, 2, 2});
    box.GetTransform().Rotation(Quaternion::Euler(0, 45, 0));
    // Doubled in size by its parent and moved by its centre offset.
    SceneObject& parent = world.Create("Parent");
    parent.GetTransform().Position({0, 10, 0});
    parent.GetTransform().LocalScale({2, 2, 2});
    auto& sphere = world.Create("Ball", &parent).AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.center = {1, 0, 0};
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0.5f}, {1, 0, 0}, 20, Physics::kAllLayers, hit));
    // The turned box has its corner at x = -1.414 (the square root of 2). At z = 0.5 its 45 degree
    // face lies 0.5 further in, at x = -0.914, so a ray from x = -5 travels about 4.086.
    EXPECT_NEAR(hit.distance, 5.0f - (std::sqrt(2.0f) - 0.5f), 1e-4f);
    const Vector3 left = -box.GetTransform().Right();
    EXPECT_NEAR(Vector3::Distance(hit.normal, left), 0.0f, 1e-4f);

    // Ball centre at (2, 10, 0), radius 1.
    ASSERT_TRUE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Ball");
    // The parent's scale doubles the centre offset from 1 to 2 and the radius from 0.5 to 1. The
    // top of the ball is then at y = 11, which is 9 below the ray's start.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
}

TEST(Raycast, LayerMaskSelectsTheNearestColliderOnTheLayers) {
    World world;
    const int32_t obstacle = LayerMask::NameToLayer("Obstacle");
    // Placed nearest to the ray's start, so any mask that lets this layer through finds this box
    // before the others.
    MakeBox(world, "Ignored", {1, 0, 0}, {0.2f, 2, 2}, LayerMask::NameToLayer("Ignore Raycast"));
    MakeBox(world, "Near", {2, 0, 0}, {0.2f, 2, 2}, 0);
    BoxCollider& far = MakeBox(world, "Far", {4, 0, 0}, {0.2f, 2, 2}, obstacle);
    Physics::SyncTransforms();

    struct Case {
        int32_t mask;
        const char* expected;
    };
    // A null name means that no hit is expected. The Obstacle mask has to reach Far at x = 4
    // through two nearer boxes, which shows that filtered colliders do not block the ray. Water
    // has no box in this scene, and a mask of 0 selects no layer.
    const Case cases[] = {
        {Physics::kAllLayers, "Ignored"},
        {Physics::kDefaultRaycastLayers, "Near"},
        {LayerMask::GetMask({"Default"}), "Near"},
        {LayerMask::GetMask({"Obstacle"}), "Far"},
        {LayerMask::GetMask({"Guy", "Obstacle"}), "Far"},
        {LayerMask::GetMask({"Water"}), nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, c.mask, hit);
        if (!c.expected) {
            EXPECT_FALSE(got) << c.mask;
            continue;
        }
        ASSERT_TRUE(got) << c.mask;
        EXPECT_EQ(hit.collider->Owner().Name(), c.expected) << c.mask;
    }

    // A layer change counts from the next sync on, like a move.
    far.Owner().Layer(0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::GetMask({"Obstacle"}), hit));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::GetMask({"Obstacle"}), hit));
}

TEST(Raycast, TriggersAreHitUnlessQueriesSkipThem) {
    World world;
    MakeBox(world, "Volume", {2, 0, 0}, {1, 1, 1}).isTrigger = true;
    MakeBox(world, "Wall", {5, 0, 0}, {1, 1, 1});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Volume");
    // The same ray now passes the volume at x = 2 and reaches the wall behind it, so a skipped
    // trigger does not end the search.
    Physics::QueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
}

TEST(Raycast, ObjectsMovedByCodeAreFoundAfterTheNextStep) {
    World world;
    BoxCollider& box = MakeBox(world, "Box", {0, 0, 0}, {1, 1, 1});
    physics_test::Steps(world, 1);
    box.GetTransform().Position({0, 0, 10});
    RaycastHit hit;
    // Still where the last step left it.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    physics_test::Steps(world, 1);
    // Two rays are needed after the move: this one shows that the old place is empty, the next
    // that the new one is filled.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    // Disabled colliders are not hit; enabled again they are.
    box.Enabled(false);
    // Unlike a move, switching the collider off or on shows in the very next query, with no step
    // or sync in between.
    EXPECT_FALSE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    box.Enabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
}

TEST(Raycast, BadRaysAreRefusedWithOneErrorEach) {
    World world;
    MakeBox(world, "Box", {0, 0, 0}, {1, 1, 1});
    Physics::SyncTransforms();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 origin, direction;
        float distance;
    };
    // Covers NaN in the origin and in the distance, an infinite and a zero direction, and
    // distances that are zero, negative or tiny. The 1e-6 row shows that being positive is not
    // enough for a distance.
    const Case cases[] = {
        {{nan, 5, 0}, {0, -1, 0}, 10}, {{0, 5, 0}, {0, kInf, 0}, 10},
        {{0, 5, 0}, {0, -1, 0}, nan},  {{0, 5, 0}, {0, 0, 0}, 10},
        {{0, 5, 0}, {0, -1, 0}, 0},    {{0, 5, 0}, {0, -1, 0}, 1e-6f},
        {{0, 5, 0}, {0, -1, 0}, -3},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the count of one error below belongs to this ray alone.
        world.Log().Clear();
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.distance, Physics::kAllLayers, hit));
        EXPECT_FALSE(hit.collider);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "Physics.Raycast"));
    }
    RaycastHit hit;
    // The refusals leave nothing behind: a valid ray through the same box still hits.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
}

}  // namespace
