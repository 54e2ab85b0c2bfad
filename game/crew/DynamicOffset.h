#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvane {

class PathFollower;

/// Shifts a follower's formation slot sideways while an obstacle is close ahead or beside it,
/// and back once all three probes are clear; while shifted the follower takes no steering.
class DynamicOffset : public platform::Component {
    PLATFORM_OBJECT(DynamicOffset, platform::Component)

    /// The follower whose slot is shifted.
    platform::Ref<PathFollower> follower;
    /// Probe height above this object, and the size of a shift, world units.
    float offset = 0.25f;

    /// A shift is in force.
    bool Collided() const { return collided; }
    /// The slot the follower's offset is moving toward.
    const platform::Vector3& Target() const { return target; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    bool collided = false;
    platform::Vector3 initOffset;
    platform::Vector3 target;
};

}  // namespace Korvane
