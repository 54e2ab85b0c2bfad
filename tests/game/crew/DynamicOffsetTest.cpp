#include <gtest/gtest.h>

#include <vector>

#include "game/crew/DynamicOffset.h"
#include "game/crew/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/World.h"

namespace {

using Korvane::DynamicOffset;
using Korvane::PathFollower;
using platform::Vector3;
using platform::testing::World;

// A probe standing at the origin facing +z; its follower is held still so only the side
// offset moves its slot. Obstacles are thin boxes on the "Obstacle" layer at probe height.
struct Rig {
    World world{platform::testing::WorldOptions{0.02, 12345, 0.02f}};
    PathFollower* follower = nullptr;
    DynamicOffset* probe = nullptr;

    explicit Rig(float x) {
        follower = &world.Add<PathFollower>("Follower");
        follower->Enabled(false);
        follower->offset = Vector3(x, 0.0f, -0.45f);
        probe = &world.Add<DynamicOffset>("Probe");
        probe->follower = follower;
    }
    platform::SceneObject& Obstacle(const Vector3& center, const Vector3& size) {
        platform::SceneObject& o = world.Create("Obstacle");
        o.SetActive(false);
        o.Layer(9);
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        o.GetTransform().Position(center);
        o.SetActive(true);
        return o;
    }
    // A box whose near face is `d` to the right (d > 0) or left (d < 0) one unit ahead.
    platform::SceneObject& Beside(float d) {
        const float half = 0.05f;
        return Obstacle(Vector3(d + (d > 0 ? half : -half), 0.25f, 1.0f), Vector3(0.1f, 1, 0.1f));
    }
};

TEST(DynamicOffset, ProbesChooseTheShiftTarget) {
    const struct {
        const char* name;
        float x;
        std::vector<float> sides;
        bool ahead;
        float target;
        bool shifted;
    } rows[] = {
        {"right, close: away to the left", 0.0f, {0.1f}, false, -0.15f, true},
        {"right, beyond offset: no move, still shifted", 0.45f, {0.4f}, false, 0.45f, true},
        {"left, close: away to the right", 0.0f, {-0.1f}, false, 0.15f, true},
        {"both sides: the right ray wins", 0.0f, {0.1f, -0.2f}, false, -0.15f, true},
        {"ahead, follower on the left", -0.45f, {}, true, -0.7f, true},
        {"ahead, follower on the centre line", 0.0f, {}, true, 0.25f, true},
        {"beyond the side rays: free", 0.0f, {0.8f}, false, 0.0f, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig(row.x);
        for (float d : row.sides)
            rig.Beside(d);
        if (row.ahead) rig.Obstacle(Vector3(0, 0.25f, 0.9f), Vector3(2, 1, 0.1f));
        rig.world.Step();
        EXPECT_NEAR(rig.probe->Target().x, row.target, 1e-5f);
        EXPECT_NEAR(rig.probe->Target().z, -0.45f, 1e-6f);
        EXPECT_EQ(rig.probe->Collided(), row.shifted);
        EXPECT_EQ(rig.follower->canMoveInput, !row.shifted);
        // At 50 steps per second the slot covers a fifth of the way per step.
        EXPECT_NEAR(rig.follower->offset.x, row.x + (row.target - row.x) * 0.2f, 1e-5f);
        EXPECT_NEAR(rig.follower->offset.z, -0.45f, 1e-6f);
    }
}

TEST(DynamicOffset, AShiftEndsOnlyWhenAllThreeProbesAreClear) {
    Rig rig(0.0f);
    platform::SceneObject& right = rig.Beside(0.1f);
    rig.world.Step();
    ASSERT_TRUE(rig.probe->Collided());
    // While shifted the side rays are not looked at: a left obstacle changes nothing.
    right.SetActive(false);
    platform::SceneObject& left = rig.Beside(-0.05f);
    rig.world.Step(3);
    EXPECT_NEAR(rig.probe->Target().x, -0.15f, 1e-5f);
    EXPECT_FALSE(rig.follower->canMoveInput);
    // Only the front ray can move the target further.
    platform::SceneObject& ahead = rig.Obstacle(Vector3(0, 0.25f, 0.9f), Vector3(2, 1, 0.1f));
    rig.world.Step();
    EXPECT_NEAR(rig.probe->Target().x, 0.25f, 1e-5f);
    ahead.SetActive(false);
    rig.world.Step(2);
    EXPECT_TRUE(rig.probe->Collided());  // the left one is still there
    left.SetActive(false);
    rig.world.Step();
    EXPECT_FALSE(rig.probe->Collided());
    EXPECT_TRUE(rig.follower->canMoveInput);
    EXPECT_NEAR(rig.probe->Target().x, 0.0f, 1e-6f);
    rig.world.Step(100);
    EXPECT_NEAR(rig.follower->offset.x, 0.0f, 1e-4f);
}

}  // namespace
