/*
 * Loads a scene from JSON and checks that the collider and body fields written there reach both
 * the components and the world that the queries search. It then copies the walker and checks that
 * the copy stands in the world by itself. The asset root is set before the load, and a step
 * follows the load and the copy before either is queried.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTesting.h"
#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetCache.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/SceneManager.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;
using World = platform::testing::World;

// Colliders and bodies are plain reflected components: scene files set them up and copies
// carry their fields.
TEST(PhysicsData, ScenesSetUpCollidersAndBodies) {
    World world;
    platform::testing::TempFolder folder;
    // The pool's collider type is written with its namespace and the walker's types without, so
    // the loader has to find both spellings.
    const std::string file = folder.Write("Pool.json", R"({"name": "Pool", "objects": [
        {"id": "pool", "name": "Pool", "layer": "Water", "components": [
            {"type": "platform::BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4],
                                                          "center": [0, 0.5, 0]}}]},
        {"id": "guy", "name": "Guy", "layer": "Guy", "transform": {"position": [10, 0, 0]},
         "components": [
            {"type": "PhysicsBody", "fields": {"isKinematic": true, "mass": 2}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1,
                                                   "center": [0, 0.5, 0]}}]}]})");
    world.GetEngine().System<AssetCache>().Root(folder.Path());
    ASSERT_NE(SceneManager::Get().LoadScene(file), nullptr) << SceneManager::Get().LastError();
    physics_test::Steps(world, 1);

    auto* pool = world.GetEngine().FindFirst<BoxCollider>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Owner().Layer(), 4) << "scene files name layers from the project table";
    EXPECT_TRUE(pool->isTrigger);
    EXPECT_TRUE(pool->InWorld());
    EXPECT_EQ(pool->Bounds().size(), Vector3(4, 1, 4));
    auto* guy = world.GetEngine().FindFirst<CapsuleCollider>();
    ASSERT_NE(guy, nullptr);
    ASSERT_NE(guy->AttachedBody(), nullptr);
    EXPECT_TRUE(guy->AttachedBody()->isKinematic);
    EXPECT_EQ(guy->AttachedBody()->mass, 2.0f);

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 5, 0}, Vector3::Down(), 10, LayerMask::GetMask({"Water"}), hit));
    // The box is 1 high around y = 0.5, so its top is at 1 and a ray from 5 meets it after 4
    // units. The pool is a trigger, so this also shows that rays report triggers.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(Physics::OverlapSphere({10, 0.5f, 0}, 0.1f, LayerMask::GetMask({"Guy"})).size(), 1u);

    // A copy is a second collider in the world with the same fields.
    SceneObject& copy = Instantiate(guy->Owner(), Vector3(20, 0, 0), Quaternion::Identity());
    physics_test::Steps(world, 1);
    auto* copied = copy.GetComponent<CapsuleCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->radius, 0.25f);
    // The copied collider must not stay attached to the body of the original.
    EXPECT_NE(copied->AttachedBody(), guy->AttachedBody());
    // The original stands 10 units away, so the single hit here is the copy.
    EXPECT_EQ(Physics::OverlapSphere({20, 0.5f, 0}, 0.1f, LayerMask::GetMask({"Guy"})).size(), 1u);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

}  // namespace
