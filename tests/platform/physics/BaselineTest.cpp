#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/physics/BulletBaseline.h"
#include "support/CrowdScene.h"

namespace {

using namespace platform;
using platform::testing::CrowdScene;

// The benchmark's crowd: the layer names the same colliders as a plain Bullet collision
// world for every overlap and every ray, except where Bullet's sub-simplex ray cast is
// known to be off (its other caster then sides with the layer), and keeps doing so after
// the followers moved (the overlaps stay where the followers started).
TEST(BulletBaseline, CrowdAnswersMatchTheLayers) {
    platform::testing::World world;
    CrowdScene scene(world, 400);
    BulletBaseline baseline;
    for (Collider* c : scene.Colliders())
        ASSERT_TRUE(baseline.Add(*c));
    baseline.Tidy();

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 0) {
            for (SceneObject* guy : scene.Guys()) {
                Transform& t = guy->GetTransform();
                t.Position(t.Position() +
                           Vector3{Random::Range(-0.5f, 0.5f), 0, Random::Range(-0.5f, 0.5f)});
            }
            world.StepFrame(world.GetEngine().FixedDeltaTime());
            baseline.Move();
            baseline.Tidy();
        }
        const auto a = platform::testing::Compare(world, scene, baseline);
        EXPECT_EQ(a.different, 0);
        EXPECT_EQ(a.sameSets, int(scene.Followers().size()));
        const int rays = int(scene.Rays().size());
        EXPECT_EQ(a.sameHits + a.bulletSlips, rays);
        EXPECT_LE(a.bulletSlips, rays / 200);
    }
}

}  // namespace
