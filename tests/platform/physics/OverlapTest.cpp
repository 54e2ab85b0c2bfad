/*
 * Tests which colliders a sphere overlap query finds, and that the single-collider test, the
 * published shape and the query stamp agree with it. Most tests place shapes by hand at distances
 * worked out beforehand; one compares hundreds of random spheres against sixty random colliders.
 * Moved transforms reach the queries only through Physics::SyncTransforms, so each test syncs
 * after placing or moving things and before it asks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using World = platform::testing::World;
using physics_test::MakeBox;

// Sorting frees the comparisons from the order in which a query returns its hits. Duplicates are
// kept, so a collider reported twice would fail the test.
std::vector<std::string> Names(std::span<Collider* const> found) {
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->Owner().Name());
    std::sort(names.begin(), names.end());
    return names;
}

// A sphere of radius 1.5 at the origin against shapes whose nearest surface point lies at
// distance `gap` from its centre.
struct NearFarCase {
    const char* name;
    float gap;
    // One answer for all four shapes, since each is placed at the same gap.
    bool touches;
};

// Holds no state of its own; it only gives TEST_P its parameter type.
class OverlapNearFar : public ::testing::TestWithParam<NearFarCase> {};

// Each shape sits on its own side of the origin: box at +x, sphere at -z, capsule at +y, mesh at
// -y. A distance error in one kind therefore shows up as one name missing or one too many.
TEST_P(OverlapNearFar, EachShapeKind) {
    const float gap = GetParam().gap;
    World world;
    // The half extent of 0.5 cancels the offset, leaving the near face at the gap: for 1.49 the
    // centre is at 1.99 and the face at 1.49.
    MakeBox(world, "Box", {gap + 0.5f, 0, 0}, {1, 1, 1});
    physics_test::MakeSphere(world, "Sphere", {0, 0, -(gap + 0.5f)}, 0.5f);
    auto& capsule = world.Add<CapsuleCollider>("Capsule");
    capsule.GetTransform().Position({0, gap + 0.25f + 0.5f, 0});  // bottom cap centre 0.25 lower
    capsule.radius = 0.25f;
    // Half the height is 0.75, the same as the offset above, so the lowest point lies at the gap:
    // for 1.49 the centre is at 2.24, and 2.24 - 0.75 = 1.49.
    capsule.height = 1.5f;
    auto& mesh = world.Add<MeshCollider>("Mesh");
    // A flat triangle in the plane y = -gap. The point straight below the origin falls inside it,
    // so the nearest distance is the gap itself and not that of an edge or corner.
    const std::vector<Vector3> v{{-1, -gap, -1}, {1, -gap, -1}, {0, -gap, 1}};
    mesh.SetMesh(v, std::vector<int32_t>{0, 1, 2});
    Physics::SyncTransforms();

    const auto found = Names(Physics::OverlapSphere(Vector3::Zero(), 1.5f, Physics::kAllLayers));
    const std::vector<std::string> all{"Box", "Capsule", "Mesh", "Sphere"};
    EXPECT_EQ(found, GetParam().touches ? all : std::vector<std::string>{});
}

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const NearFarCase& row, std::ostream* os) {
    *os << row.name;
}

// The two middle rows bracket the radius of 1.5 by 0.01 on either side. Row names become part of
// the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Distances, OverlapNearFar,
                         ::testing::Values(NearFarCase{"Overlapping", 1.0f, true},
                                           NearFarCase{"JustInside", 1.49f, true},
                                           NearFarCase{"JustOutside", 1.51f, false},
                                           NearFarCase{"Far", 10.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapSphere, RotatedBoxUsesItsOrientation) {
    World world;
    // A long thin box turned 90 degrees about up lies along x instead of z.
    BoxCollider& box = MakeBox(world, "Plank", {0, 0, 0}, {0.2f, 0.2f, 10});
    Physics::SyncTransforms();
    // The sphere covers x from 3.5 to 4.5, while the unturned plank reaches only 0.1 along x. Once
    // turned, its half length of 5 goes right through the sphere.
    EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 0.5f, Physics::kAllLayers).empty());
    box.GetTransform().Rotation(Quaternion::Euler(0, 90, 0));
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({4, 0, 0}, 0.5f, Physics::kAllLayers).size(), 1u);
}

TEST(OverlapSphere, LayersBuffersAndBadInput) {
    World world;
    const int32_t guy = LayerMask::NameToLayer("Guy");
    const int32_t obstacle = LayerMask::NameToLayer("Obstacle");
    MakeBox(world, "G1", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, guy);
    MakeBox(world, "G2", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, guy);
    MakeBox(world, "O", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, obstacle);
    // Its top is at y = -0.9, within reach of the 1.5 sphere, so only the layer mask can keep it
    // out of the crowd results.
    MakeBox(world, "Floor", {0, -1, 0}, {4, 0.2f, 4}, 0);
    Physics::SyncTransforms();

    const int32_t crowd = LayerMask::GetMask({"Guy", "Obstacle"});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f, crowd)),
              (std::vector<std::string>{"G1", "G2", "O"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f, LayerMask::GetMask({"Default"}))),
              (std::vector<std::string>{"Floor"}));

    // The caller's buffer: filled up to its size, the count says how many were written.
    std::array<Collider*, 2> two{};
    // Three colliders match, yet the result is 2: it counts what was written, not what was found.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, crowd, two), 2);
    // Both slots must hold different colliders, not one hit written twice.
    EXPECT_NE(two[0], two[1]);
    std::array<Collider*, 8> eight{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, Physics::kAllLayers, eight), 4);

    // A shrinking search radius below zero simply finds nothing.
    world.Log().Clear();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -0.2f, Physics::kAllLayers, eight), 0);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
    // A zero radius finds what contains the point.
    EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 0.0f, Physics::kAllLayers)),
              (std::vector<std::string>{"G1"}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Physics::OverlapSphere({nan, 0, 0}, 1.0f, Physics::kAllLayers, eight), 0);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, std::numeric_limits<float>::infinity(),
                                       Physics::kAllLayers)
                    .empty());
    // One error for the NaN centre and one for the infinite radius. The infinite sphere is refused
    // as bad input and does not return every collider.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "Physics.OverlapSphere"));
}

// Colliders well inside the sphere are found without a shape test each, but still filtered:
// triggers when queries skip them, and colliders turned off or moved to another layer since
// the query tree was built.
TEST(OverlapSphere, ClustersInsideTheSphereAreStillFiltered) {
    World world;
    const int32_t guy = LayerMask::NameToLayer("Guy");
    std::vector<BoxCollider*> boxes;
    // Seven boxes to a row, 0.2 apart, so the last one, B39, is at (0.8, 1.0). Every box lies
    // within about 0.9 of the query centre, far inside the radius of 5.
    for (int i = 0; i < 40; ++i) {
        std::string name = "B";
        name.append(std::to_string(i));
        boxes.push_back(&MakeBox(world, name, {0.2f * float(i % 7), 0.2f * float(i / 7), 0},
                                 {0.1f, 0.1f, 0.1f}, guy));
    }
    Physics::SyncTransforms();
    const int32_t guys = LayerMask::GetMask({"Guy"});
    const int32_t obstacles = LayerMask::GetMask({"Obstacle"});
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0.5f, 0}, 5, guys).size(), 40u);

    // Turned off and made a trigger: the tree is only refit, so it still names both.
    boxes[3]->isTrigger = true;
    boxes[5]->Enabled(false);
    Physics::SyncTransforms();
    Physics::QueriesHitTriggers(false);
    auto found = Names(Physics::OverlapSphere({0.6f, 0.5f, 0}, 5, guys));
    // 40 less B3, now a trigger that queries skip, and B5, which is off.
    EXPECT_EQ(found.size(), 38u);
    for (const char* gone : {"B3", "B5"})
        EXPECT_EQ(std::count(found.begin(), found.end(), gone), 0) << gone;
    Physics::QueriesHitTriggers(true);
    // B3 counts again once triggers are hit; B5 stays out because it is still disabled.
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0.5f, 0}, 5, guys).size(), 39u);

    boxes[7]->Owner().Layer(LayerMask::NameToLayer("Obstacle"));
    Physics::SyncTransforms();
    found = Names(Physics::OverlapSphere({0.6f, 0.5f, 0}, 5, guys));
    // The previous 39 less B7, which has left the Guy layer. The obstacle query below shows it was
    // moved and not lost.
    EXPECT_EQ(found.size(), 38u);
    EXPECT_EQ(std::count(found.begin(), found.end(), "B7"), 0);
    EXPECT_EQ(Names(Physics::OverlapSphere({0.6f, 0.5f, 0}, 5, obstacles)),
              (std::vector<std::string>{"B7"}));
}

// One collider's test and its published shape agree with the query itself, for every shape
// kind (a body's capsules, rotated boxes and a mesh included), near and far, on the bounds'
// edges and inside.
TEST(OverlapSphere, OneColliderTestAndShapeAgreeWithTheQuery) {
    World world;
    // The fixed seed makes a failure repeatable with the same build. Exact positions may differ
    // between compilers, because the arguments drawing from the generator have no fixed evaluation
    // order, so nothing below relies on them.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-3.0f, 3.0f), size(0.05f, 0.8f);
    std::vector<Collider*> all;
    for (int i = 0; i < 60; ++i) {
        const Vector3 p(at(rng), at(rng), at(rng));
        std::string name = "C";
        name.append(std::to_string(i));
        switch (i % 5) {
            case 0:
                all.push_back(&physics_test::MakeSphere(world, name, p, size(rng)));
                break;
            case 1: {
                auto& c = world.Add<CapsuleCollider>(name);
                c.GetTransform().Position(p);
                c.GetTransform().Rotation(Quaternion::Euler(at(rng) * 30, at(rng) * 30, 0));
                c.radius = size(rng) * 0.5f;
                c.height = size(rng) * 4;
                // Capsules come at i = 1, 6, 11 and so on, which gives directions 1, 0, 2 in turn,
                // so all three axes are covered.
                c.direction = i % 3;
                all.push_back(&c);
                break;
            }
            case 2:
                all.push_back(&physics_test::MakeWalker(world, name, p));
                break;
            case 3: {
                auto& b = MakeBox(world, name, p, {size(rng), size(rng), size(rng)});
                b.GetTransform().Rotation(Quaternion::Euler(at(rng) * 30, at(rng) * 30, 0));
                all.push_back(&b);
                break;
            }
            default: {
                auto& m = world.Add<MeshCollider>(name);
                m.GetTransform().Position(p);
                const std::vector<Vector3> v{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0.3f, 0.5f}};
                m.SetMesh(v, std::vector<int32_t>{0, 1, 2});
                all.push_back(&m);
            }
        }
    }
    Physics::SyncTransforms();
    int touching = 0;
    for (int q = 0; q < 400; ++q) {
        const Vector3 c(at(rng), at(rng), at(rng));
        // Every tenth query is a bare point; the others have radii from 0.1 to 1.6.
        const float r = q % 10 == 0 ? 0.0f : size(rng) * 2;
        const auto found = Physics::OverlapSphere(c, r, Physics::kAllLayers);
        for (Collider* k : all) {
            const bool in = std::find(found.begin(), found.end(), k) != found.end();
            touching += in;
            // Must match the query exactly for each collider, misses included.
            ASSERT_EQ(Physics::OverlapSphereTouches(*k, c, r), in) << k->Owner().Name() << " " << q;
            OverlapShape s;
            ASSERT_TRUE(Physics::GetOverlapShape(*k, s));
            // Compares the box around the query sphere with the collider's bounds. Overlap here is
            // necessary but not sufficient: a found collider must pass, while one that passes may
            // still be missed near a corner.
            const bool bounds = s.boundsMin.x <= c.x + r && s.boundsMax.x >= c.x - r &&
                                s.boundsMin.y <= c.y + r && s.boundsMax.y >= c.y - r &&
                                s.boundsMin.z <= c.z + r && s.boundsMax.z >= c.z - r;
            if (!bounds) {
                ASSERT_FALSE(in) << k->Owner().Name();
            }
            const bool round =
                dynamic_cast<SphereCollider*>(k) || dynamic_cast<CapsuleCollider*>(k);
            ASSERT_EQ(s.round, round) << k->Owner().Name();
            // Only round shapes can be recomputed from a, b and the radius. When the bounds miss,
            // the check above has already settled the answer.
            if (!round || !bounds) continue;
            const Vector3 ab = s.b - s.a, ap = c - s.a;
            const float len2 = Vector3::Dot(ab, ab);
            // Finds the point on segment a-b nearest to c, with the guard covering a and b at the
            // same place. With a = (0, 0, 0), b = (0, 2, 0) and c = (1, 3, 0), 6 / 4 = 1.5 is
            // clamped to 1, so the nearest point is b. The squared distance is 2, and a reach of
            // 1.5 touches because 2 <= 2.25.
            const float t = len2 > 0 ? std::clamp(Vector3::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float reach = r + s.radius;
            EXPECT_EQ((ap - ab * t).SqrMagnitude() <= reach * reach, in) << k->Owner().Name();
        }
    }
    // Of the 24000 pairs, more than 400 must touch; otherwise the agreement above could come from
    // misses alone.
    EXPECT_GT(touching, 400);  // the table reaches both answers

    all[0]->Enabled(false);
    OverlapShape s;
    EXPECT_FALSE(Physics::GetOverlapShape(*all[0], s));
    // A radius of 100 would reach any of these colliders, so being off is the only reason for the
    // refusal. No sync is needed first.
    EXPECT_FALSE(Physics::OverlapSphereTouches(*all[0], Vector3::Zero(), 100.0f));
    // This collider is still on, so the negative radius here and the NaN centre below are what
    // make the test fail.
    EXPECT_FALSE(Physics::OverlapSphereTouches(*all[1], Vector3::Zero(), -1.0f));
    EXPECT_FALSE(Physics::OverlapSphereTouches(
        *all[1], Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), 100.0f));
}

// The stamp moves exactly when what the queries see changes: moves count once synced.
TEST(Physics, QueryStampMarksEveryChangeTheQueriesSee) {
    World world;
    auto& box = MakeBox(world, "Box", {0, 0, 0}, {1, 1, 1});
    auto& walker = physics_test::MakeWalker(world, "Walker", {3, 0, 0});
    Physics::SyncTransforms();
    // The rows share one world and run in order, each building on the one before: the move without
    // a sync must come right before the row that syncs it, and the repeated trigger setting right
    // after the one that first changes it.
    const struct {
        const char* name;
        std::function<void()> act;
        bool changes;
    } rows[] = {
        {"a query",
         [] {
             (void)Physics::OverlapSphere({0, 0, 0}, 5, Physics::kAllLayers);
         },
         false},
        {"a sync with nothing moved", [] { Physics::SyncTransforms(); }, false},
        {"a move not yet synced",
         [&] {
             box.GetTransform().Position({0, 1, 0});
         },
         false},
        {"its sync", [] { Physics::SyncTransforms(); }, true},
        {"a body moved and synced",
         [&] {
             walker.GetTransform().Position({3, 1, 0});
             Physics::SyncTransforms();
         },
         true},
        {"a new collider",
         [&] {
             // Adding a collider counts at once, without a sync, unlike a move.
             physics_test::MakeSphere(world, "Ball", {5, 0, 0}, 0.5f);
         },
         true},
        {"a collider off", [&] { box.Enabled(false); }, true},
        {"a collider on", [&] { box.Enabled(true); }, true},
        {"triggers left out", [] { Physics::QueriesHitTriggers(false); }, true},
        {"the same setting again", [] { Physics::QueriesHitTriggers(false); }, false},
        {"another layer, synced",
         [&] {
             box.Owner().Layer(LayerMask::NameToLayer("Obstacle"));
             Physics::SyncTransforms();
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const uint64_t before = Physics::QueryStamp();
        row.act();
        // Only a difference is checked; nothing is assumed about the direction or size of the
        // step.
        EXPECT_EQ(Physics::QueryStamp() != before, row.changes);
    }
    // The rows leave triggers switched off, so the setting is put back.
    Physics::QueriesHitTriggers(true);
}

}  // namespace
