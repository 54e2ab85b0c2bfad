#pragma once

#include "platform/core/Component.h"

namespace Korvane {

/// Gives the main camera the vertical field of view that shows every screen the horizontal
/// view of a reference portrait screen. Once, at creation; later aspect changes are not
/// followed.
class CameraAutoFOV : public platform::Component {
    PLATFORM_OBJECT(CameraAutoFOV, platform::Component)

    /// Vertical field of view on the reference screen, in degrees.
    float referenceVerticalFOV = 60.0f;
    /// Width / height of the reference screen (9:16 portrait).
    float referenceAspectRatio = 0.5625f;

protected:
    void OnCreate() override;
};

}  // namespace Korvane
