#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsBody.h"

namespace Korvane {

/// Loose scenery: stands still (kinematic) until the first trigger contact of any collider,
/// then flies off with a random velocity and spin while its own material fades out. It stays
/// in the scene afterwards, invisible, under physics.
class MovableObject : public platform::Component {
    PLATFORM_OBJECT(MovableObject, platform::Component)

    bool Activated() const { return activated; }

protected:
    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool activated = false;
    platform::Ref<platform::PhysicsBody> physicsBody;
};

}  // namespace Korvane
