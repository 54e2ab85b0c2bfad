/*
 * Checks that the layer collision matrix decides which collider pairs get contact hooks, while
 * overlap queries ignore it. The tests put a walker and a trigger box on chosen layers, step the
 * world, and read what the Recorder component wrote to the shared journal, which is cleared before
 * each run. The last test works one level higher, on the LayerMask defaults that a new world
 * copies its matrix from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using namespace physics_test;

// A walker (kinematic trigger capsule) and a trigger volume overlapping it, on the given
// layers; whether the pair's contact hooks run follows the layer collision matrix.
TEST(LayerCollision, TheMatrixDecidesWhichLayersMeet) {
    // The second row switches nothing off, so its pair has to be apart in the project matrix
    // already. The fifth gives its pair as 8, 4 while the colliders sit on 4 and 8, which shows
    // that the order does not matter.
    const struct {
        const char* name;
        int walker;
        int volume;
        int ignoreA, ignoreB;  // an extra pair switched off first (-1: none)
        bool meet;
    } rows[] = {
        {"default layers", 0, 0, -1, -1, true},
        {"crew characters among themselves", 8, 8, -1, -1, false},
        {"a crew character and a waiting one", 8, 13, -1, -1, true},
        {"a crew character and an obstacle", 8, 9, -1, -1, true},
        {"a pair switched off", 4, 8, 8, 4, false},
        {"another pair switched off", 4, 8, 4, 9, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::testing::World world;
        Journal().clear();
        // Has to come after the world is made, since a new world starts again from the project
        // matrix.
        if (row.ignoreA >= 0) Physics::IgnoreLayerCollision(row.ignoreA, row.ignoreB);
        CapsuleCollider& walker = MakeWalker(world, "Walker", Vector3::Zero());
        walker.isTrigger = true;
        walker.Owner().Layer(row.walker);
        walker.Owner().AddComponent<Recorder>();
        BoxCollider& volume = MakeBox(world, "Volume", Vector3::Zero(), {2, 2, 2}, row.volume);
        volume.isTrigger = true;
        Steps(world, 2);
        EXPECT_EQ(!Journal().empty(), row.meet);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(row.walker, row.volume), !row.meet);
        // Queries are not filtered by the matrix.
        EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f, LayerMask::kEverything).size(), 2u);
    }
}

TEST(LayerCollision, SwitchingAPairOffEndsItsContactAndOnStartsIt) {
    platform::testing::World world;
    Journal().clear();
    CapsuleCollider& walker = MakeWalker(world, "Walker", Vector3::Zero());
    walker.Owner().AddComponent<Recorder>();
    BoxCollider& volume = MakeBox(world, "Volume", Vector3::Zero(), {2, 2, 2}, 4);
    volume.isTrigger = true;
    Steps(world, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Walker enter Volume"}));
    Journal().clear();
    // Neither object moves here, so the exit line can only come from the matrix change.
    Physics::IgnoreLayerCollision(0, 4);
    Steps(world, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Walker exit Volume"}));
    Journal().clear();
    Physics::IgnoreLayerCollision(0, 4, false);
    // The nudge leaves the walker well inside the two-unit box, so the enter line means the pair
    // is allowed again.
    walker.GetTransform().Position(Vector3(0, 0.01f, 0));
    Steps(world, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Walker enter Volume"}));
    // Layers outside the table are refused.
    Physics::IgnoreLayerCollision(0, 32);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "IgnoreLayerCollision(0, 32)"));
    // A refused pair reads as not ignored.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 32));
}

TEST(LayerCollision, EachWorldStartsFromTheProjectMatrix) {
    {
        platform::testing::World world;
        // Changes this world only: the next one must find 0 and 0 colliding again.
        Physics::IgnoreLayerCollision(0, 0);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 0));
    }
    // What a game keeps apart at start-up holds, both ways, in every world made after it.
    ASSERT_TRUE(LayerMask::DefaultIgnore(30, 29));
    {
        platform::testing::World world;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(29, 30));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(30, 29));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(29, 29));
    }
    // The default outlives worlds, so it is put back for the tests that follow.
    ASSERT_TRUE(LayerMask::DefaultIgnore(30, 29, false));
    EXPECT_TRUE(LayerMask::DefaultCollides(29, 30));
    EXPECT_FALSE(LayerMask::DefaultCollides(-1, 0));
    EXPECT_FALSE(LayerMask::DefaultIgnore(0, 32));
}

}  // namespace
