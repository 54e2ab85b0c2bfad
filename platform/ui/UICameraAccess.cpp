/*
 * Adapts a camera to what canvases need: rays through screen points, world points in pixels, and
 * the pose and scale of a plane facing the camera. Nothing is kept between calls. The functions
 * returning bool may already have written their outputs when they return false, so test the result
 * first.
 */
#include "platform/ui/UICameraAccess.h"

#include <cmath>

#include "platform/math/MathFunctions.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace platform {

const Camera* UICameraAccess::Get(const Ref<Camera>& ref) {
    return ref.Get();
}

bool UICameraAccess::ScreenRay(const Camera& cam, Vector2 screenPoint, Vector3& origin,
                               Vector3& direction) {
    const Ray ray = cam.ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    origin = ray.origin;
    direction = ray.direction;
    return direction.SqrMagnitude() > 0.0f;
}

Vector2 UICameraAccess::WorldToScreen(const Camera& cam, const Vector3& world) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool UICameraAccess::CanvasPose(const Camera& cam, float distance, Vector3& position,
                                Quaternion& rotation, float& worldPerPixel) {
    const float height = static_cast<float>(cam.PixelHeight());
    // The same field of view the camera projects with, bad values included.
    const float fov =
        std::isfinite(cam.fieldOfView) ? Math::Clamp(cam.fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float halfFov = fov * 0.5f * Math::kDeg2Rad;
    // Written as negated comparisons so that a NaN distance is refused too.
    if (!(height > 0.0f) || !(distance > 0.0f)) return false;
    const Transform& t = cam.GetTransform();
    rotation = t.Rotation();
    position = t.Position() + t.Forward() * distance;
    // Visible height at this distance, shared among the pixels: 90 degrees, distance 10 and 1000
    // pixels give 20 / 1000 = 0.02 units per pixel.
    worldPerPixel = 2.0f * distance * std::tan(halfFov) / height;
    return std::isfinite(worldPerPixel) && worldPerPixel > 0.0f;
}

}  // namespace platform
