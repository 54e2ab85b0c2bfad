#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// Slides a chosen object back and forth and/or swings it about its up axis between
/// -angleOffset and +angleOffset around its starting heading. Set up once, in the first frame.
class MovingAdvanced : public platform::Component {
    PLATFORM_OBJECT(MovingAdvanced, platform::Component)

    /// What slides and swings; this component's own object when empty.
    platform::Ref<platform::SceneObject> objectToMove;
    /// Slide back and forth.
    bool move = true;
    /// World-space offset to the far end of the slide.
    platform::Vector3 offsetMovement;
    /// Seconds before the slide starts.
    float movementDelay = 0.0f;
    /// Slide speed in units per second.
    float speed = 2.5f;
    /// Swing about the up axis.
    bool rotate = false;
    /// Half the swing angle, in degrees.
    float angleOffset = 60.0f;
    /// Seconds per full sweep from one end of the swing to the other.
    float time360 = 2.5f;
    /// Seconds before the swing starts.
    float rotationDelay = 0.0f;

protected:
    void OnStart() override;
    /// With the debug overlay on: the slide as a red line ending in a red wire box, the swing
    /// as a blue fan of lines every 8 degrees.
    void OnLateUpdate() override;
};

}  // namespace Korvane
