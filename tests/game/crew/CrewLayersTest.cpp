// The game's layers as every physics world starts with them.
#include <gtest/gtest.h>

#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/testing/World.h"

namespace {

using platform::LayerMask;
using platform::Physics;

TEST(CrewLayers, CrewCharactersNeverMeetEachOtherButMeetTheRest) {
    platform::testing::World world;
    const int32_t guy = LayerMask::NameToLayer("Guy");
    const int32_t obstacle = LayerMask::NameToLayer("Obstacle");
    const int32_t waiting = LayerMask::NameToLayer("WaitingGuy");
    // Other crew tests write 8 for a follower's model and 9 for an obstacle as plain numbers, so
    // renumbering a layer here means changing them as well.
    ASSERT_EQ(guy, 8);
    ASSERT_EQ(obstacle, 9);
    ASSERT_EQ(waiting, 13);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(guy, guy));
    // True means the pair is ignored, so these pairs must come back false.
    for (int32_t other : {0, obstacle, waiting, LayerMask::NameToLayer("Water")})
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(guy, other)) << other;
}

}  // namespace
