/*
 * Fires random rays and spheres into a crowded random scene and compares the layer's answers with
 * those of a plainer set of queries over the same physics world. One builder makes the scene for
 * both tests; each test then draws a query and a mask, runs it both ways and has the two results
 * graded. One answer graded as different ends the test at once. The totals at the end make sure
 * that enough queries found something and that full agreement stays common.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ReferenceQueries.h"
#include "platform/runtime/Engine.h"

namespace {

using namespace platform;
using World = platform::testing::World;

// A jumble of every shape kind, turned, scaled, on three layers, some riding kinematic
// bodies (compound children), over a bumpy mesh floor.
void BuildJumble(World& world) {
    const int32_t layers[] = {0, LayerMask::NameToLayer("Guy"), LayerMask::NameToLayer("Obstacle")};
    // The remainder by 3 picks both layer and shape, so boxes are on layer 0, spheres on Guy and
    // capsules on Obstacle. The remainder by 4 picks the bodies, and as 3 and 4 share no factor,
    // each shape occurs with and without one: shape 4 is a sphere with a body, shape 1 a sphere
    // without.
    for (int i = 0; i < 90; ++i) {
        SceneObject& o = world.Create("Shape" + std::to_string(i));
        o.Layer(layers[i % 3]);
        Transform& t = o.GetTransform();
        t.Position(
            {Random::Range(-8.0f, 8.0f), Random::Range(0.0f, 6.0f), Random::Range(-8.0f, 8.0f)});
        t.Rotation(Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f),
                                     Random::Range(0.0f, 360.0f)));
        t.LocalScale(
            {Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f)});
        if (i % 4 == 0) o.AddComponent<PhysicsBody>().isKinematic = true;
        switch (i % 3) {
            case 0: {
                auto& b = o.AddComponent<BoxCollider>();
                b.size = {Random::Range(0.2f, 2.0f), Random::Range(0.2f, 2.0f),
                          Random::Range(0.2f, 2.0f)};
                b.center = {Random::Range(-0.5f, 0.5f), 0, 0};
                break;
            }
            case 1:
                o.AddComponent<SphereCollider>().radius = Random::Range(0.2f, 1.0f);
                break;
            default: {
                auto& c = o.AddComponent<CapsuleCollider>();
                c.radius = Random::Range(0.1f, 0.6f);
                // Drawn independently of the radius, so the height can be less than twice the
                // radius or close to zero.
                c.height = Random::Range(0.0f, 3.0f);
                c.direction = Random::Range(0, 3);
                break;
            }
        }
    }
    auto& floor = world.Add<MeshCollider>("Floor");
    std::vector<Vector3> v;
    std::vector<int32_t> idx;
    const int n = 12;
    // Vertices go row by row with x running fastest, 13 to a row and 2 units apart, so vertex (x,
    // z) has the index z * 13 + x. The triangles below depend on this order.
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x)
            v.push_back(
                {-12.0f + 2.0f * float(x), Random::Range(-1.0f, 0.0f), -12.0f + 2.0f * float(z)});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x;
            // Two triangles share the cell's diagonal and wind the same way round. The first cell
            // gives 0, 1, 14 and 0, 14, 13.
            idx.insert(idx.end(), {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1});
        }
    }
    floor.SetMesh(v, idx);
    // The tests query without running a step first, so the poses set above have to reach the
    // physics world here.
    Physics::SyncTransforms();
}

int32_t RandomMask() {
    const int32_t masks[] = {Physics::kAllLayers, LayerMask::GetMask({"Default"}),
                             LayerMask::GetMask({"Guy", "Obstacle"}),
                             LayerMask::GetMask({"Obstacle"})};
    // Relies on the integer range leaving out its upper end: 4 would index past the last mask.
    return masks[Random::Range(0, 4)];
}

// Bullet's ray cast stops near a surface and its closest-point tests round box edges, so
// answers may differ by those tolerances, never by more.
TEST(QueryCrossCheck, RaysMatchBulletsRayTest) {
    World world;
    BuildJumble(world);
    PhysicsWorld& physics = world.GetEngine().System<PhysicsWorld>();
    int hits = 0, compared = 0, same = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 origin{Random::Range(-10.0f, 10.0f), Random::Range(-0.5f, 8.0f),
                             Random::Range(-10.0f, 10.0f)};
        // Bullet reports colliders around the origin; ours never does by design.
        if (!Physics::OverlapSphere(origin, 0.0f, Physics::kAllLayers).empty()) continue;
        // The direction is not of unit length, so both sides also have to agree on how the ray's
        // length relates to it.
        const Vector3 dir = Random::OnUnitSphere() * Random::Range(0.5f, 3.0f);
        const float length = Random::Range(0.5f, 20.0f);
        const int32_t mask = RandomMask();
        RaycastHit fast, plain;
        const bool a = Physics::Raycast(origin, dir, length, mask, fast);
        ReferenceQueries::Raycast(physics, origin, dir, length, mask, plain);
        ++compared;
        hits += a ? 1 : 0;
        const auto agreement =
            ReferenceQueries::CompareRay(physics, origin, dir, length, mask, fast, plain);
        ASSERT_NE(agreement, ReferenceQueries::Agreement::Different)
            << "ray " << i << " fast " << fast.distance << " plain " << plain.distance;
        same += agreement == ReferenceQueries::Agreement::Same ? 1 : 0;
    }
    // Rays that start inside a collider are skipped above, and this bound keeps the skipping from
    // emptying the test: at least half of the 3000 must be left.
    EXPECT_GT(compared, 1500);
    EXPECT_GT(hits, 400);
    EXPECT_GT(same, compared / 2);
}

TEST(QueryCrossCheck, SphereOverlapsMatchBulletsContactTest) {
    World world;
    BuildJumble(world);
    PhysicsWorld& physics = world.GetEngine().System<PhysicsWorld>();
    std::vector<Collider*> fast, plain;
    int found = 0, same = 0;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        const Vector3 center{Random::Range(-10.0f, 10.0f), Random::Range(-1.0f, 7.0f),
                             Random::Range(-10.0f, 10.0f)};
        const float radius = Random::Range(0.05f, 2.5f);
        const int32_t mask = RandomMask();
        const auto span = Physics::OverlapSphere(center, radius, mask);
        fast.assign(span.begin(), span.end());
        plain.clear();
        ReferenceQueries::OverlapSphere(physics, center, radius, mask, plain);
        // Sorting by address lets equal sets line up element by element, whatever order each query
        // found them in.
        std::sort(fast.begin(), fast.end());
        std::sort(plain.begin(), plain.end());
        const auto agreement =
            ReferenceQueries::CompareOverlap(physics, center, radius, mask, fast, plain);
        ASSERT_NE(agreement, ReferenceQueries::Agreement::Different) << "sphere " << i;
        same += agreement == ReferenceQueries::Agreement::Same ? 1 : 0;
        found += int(fast.size());
    }
    EXPECT_GT(found, 1000);
    // The product comes first because 95 / 100 alone is zero in integers. The bound is 1900 of
    // 2000, so at most 99 spheres may fall short of full agreement.
    EXPECT_GT(same, count * 95 / 100);
}

}  // namespace
