#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// Trails `target` at `offset` in the target's own axes (x right, y up, z forward) and keeps
/// looking at it. Moves in physics steps, at the rate the crew moves, so the two never judder.
class CameraFollow : public platform::Component {
    PLATFORM_OBJECT(CameraFollow, platform::Component)

    /// What the camera follows and looks at.
    platform::Ref<platform::Transform> target;
    /// Wanted position relative to the target, in its axes (negative z: behind).
    platform::Vector3 offset;

protected:
    void OnPhysicsStep() override;
};

}  // namespace Korvane
