/*
 * Carries the framing of a reference screen over to the actual one by way of the horizontal angle:
 * OnCreate derives that angle from the two reflected reference values, then turns it back into a
 * vertical angle for the main camera's aspect.
 */
#include "game/camera/CameraAutoFOV.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/math/MathFunctions.h"
#include "platform/render/Camera.h"

namespace Korvane {

void CameraAutoFOV::OnCreate() {
    // Only the camera marked as main: an untagged one is someone else's (a fade, a preview).
    platform::Camera* main = platform::Camera::Tagged();
    if (!main) return;
    using platform::Math::kDeg2Rad;
    using platform::Math::kRad2Deg;
    const float horizontal =
        2.0f * std::atan(std::tan(referenceVerticalFOV * 0.5f * kDeg2Rad) * referenceAspectRatio);
    // Half-angle tangents scale with aspect, the angles themselves do not. With 60 degrees at
    // 0.5625 the horizontal view is about 36; a narrower 0.45 screen then needs about 71.6
    // vertically.
    main->fieldOfView = 2.0f * std::atan(std::tan(horizontal * 0.5f) / main->Aspect()) * kRad2Deg;
}

void CameraAutoFOV::Reflect(platform::Reflector<CameraAutoFOV>& r) {
    r.Field("referenceVerticalFOV", &CameraAutoFOV::referenceVerticalFOV,
            "vertical field of view on the reference screen, in degrees", "degrees")
        .Field("referenceAspectRatio", &CameraAutoFOV::referenceAspectRatio,
               "width / height of the reference screen (9:16 portrait)");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CameraAutoFOV)
