#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// Slides its object back and forth along `endMovement`, optionally spinning it about its own
/// up axis. Everything is set up once, in the first frame, as endless tweens.
class Moving : public platform::Component {
    PLATFORM_OBJECT(Moving, platform::Component)

    /// World-space offset from the start position to the far end of the slide.
    platform::Vector3 endMovement;
    /// Delay before the loop animation (seconds, before the first leg only).
    float delay = 0.0f;
    /// Speed animation in unit/second.
    float speed = 2.5f;
    /// Rotate the object while moving.
    bool rotate = false;
    /// Time to have 360 rotation (seconds).
    float time360 = 2.5f;

protected:
    void OnStart() override;
    /// With the debug overlay on: the slide as a red line ending in a red wire box.
    void OnLateUpdate() override;
};

}  // namespace Korvane
