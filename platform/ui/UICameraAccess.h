#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Camera;

/// The few camera operations the UI needs, in one place: canvases in camera mode and
/// screen-point conversions through a camera.
class UICameraAccess {
public:
    /// The live camera behind `ref`, or null.
    static const Camera* Get(const Ref<Camera>& ref);
    /// The ray through a screen point (pixels, origin bottom-left); false when it has none.
    static bool ScreenRay(const Camera& cam, Vector2 screenPoint, Vector3& origin,
                          Vector3& direction);
    /// A world point in screen pixels (origin bottom-left).
    static Vector2 WorldToScreen(const Camera& cam, const Vector3& world);
    /// Pose of a canvas plane `distance` in front of `cam` and the world size of one screen
    /// pixel on it. False when the camera cannot hold a canvas (zero size, bad angle).
    static bool CanvasPose(const Camera& cam, float distance, Vector3& position,
                           Quaternion& rotation, float& worldPerPixel);
};

}  // namespace platform
