#pragma once

#include "platform/core/Component.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"

namespace Korvane {

/// Throws a character away as a free physics body. Launch is reached through wired events;
/// it touches neither the crew's list nor the follower component.
class GuyShoot : public platform::Component {
    PLATFORM_OBJECT(GuyShoot, platform::Component)

    /// Set by Launch; informational only.
    bool shooted = false;

    /// Frees the body (gravity on, not kinematic, layer "Default", solid capsule) and sets a
    /// random velocity relative to this object's facing: 10..12 forward, 3..5 up, -5..5 to
    /// the right; spin 0..1 on each world axis. Each call draws afresh.
    void Launch();

protected:
    void OnStart() override;

private:
    platform::Ref<platform::PhysicsBody> body;
    platform::Ref<platform::CapsuleCollider> collider;
};

}  // namespace Korvane
