#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

namespace physics_test {

/// Lines written by Recorder hooks, in call order ("<receiver> enter|exit|hit <other>").
std::vector<std::string>& Journal();

/// Records every contact hook it receives into Journal(); keeps the last Collision.
class Recorder : public platform::Component {
    PLATFORM_OBJECT(Recorder, platform::Component)

    platform::Collision lastCollision;
    int collisions = 0;
    int enters = 0;
    int exits = 0;

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

/// Runs exactly `steps` physics steps (one per frame of the fixed step).
void Steps(platform::testing::World& world, int steps);

/// A box collider on a new object at `position`.
platform::BoxCollider& MakeBox(platform::testing::World& world, const std::string& name,
                               const platform::Vector3& position, const platform::Vector3& size,
                               int layer = 0);
platform::SphereCollider& MakeSphere(platform::testing::World& world, const std::string& name,
                                     const platform::Vector3& position, float radius);
/// A kinematic body with a capsule (radius 0.25, height 1, centred on the object).
platform::CapsuleCollider& MakeWalker(platform::testing::World& world, const std::string& name,
                                      const platform::Vector3& position);

/// The receiver called first for a pair: the one whose collider has the lower id.
bool CalledFirst(const platform::Object& a, const platform::Object& b);

}  // namespace physics_test
