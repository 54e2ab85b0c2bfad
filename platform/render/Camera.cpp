/*
 * Converts points between world, view and pixel coordinates for a camera, and picks the main
 * camera of the current scene. A world point passes through a view matrix into ViewToScreen;
 * ScreenToWorldPoint runs the same steps backwards, and ScreenPointToRay builds on it. Field of
 * view, clip planes and aspect are read and sanitised on every call, so an edited field counts
 * from the next call. Tagged and Main search the list that OnEnable adds to and OnDisable removes
 * from.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/MathFunctions.h"
#include "platform/render/RenderScene.h"
#include "platform/runtime/Screen.h"

namespace platform {

namespace {

// The clamp keeps tan(fov / 2) above zero and finite, which ViewToScreen needs because it divides
// by it. NaN and infinity become 60.
float SafeFov(float fov) {
    return std::isfinite(fov) ? Math::Clamp(fov, 1.0f, 179.0f) : 60.0f;
}

// Near and far sanitised so that a bad designer value never yields a singular projection.
void SafeClip(float nearIn, float farIn, float& nearOut, float& farOut) {
    // NaN fails the comparison as well and ends up at 0.3.
    nearOut = std::isfinite(nearIn) && nearIn > 1e-4f ? nearIn : 0.3f;
    // Checked against the corrected near, not the raw one: near -1 and far 0.2 give 0.3 and
    // 1000.3.
    farOut = std::isfinite(farIn) && farIn > nearOut + 1e-3f ? farIn : nearOut + 1000.0f;
}

}  // namespace

// With several tagged cameras the first in the scene's list wins; null when there is no scene or
// no match.
Camera* Camera::Tagged() {
    RenderScene* scene = RenderScene::Current();
    if (!scene) return nullptr;
    for (Camera* c : scene->Cameras()) {
        if (c->Owner().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// Falls back to the first listed camera when none is tagged, so null means no scene or no cameras
// at all.
Camera* Camera::Main() {
    if (Camera* tagged = Tagged()) return tagged;
    RenderScene* scene = RenderScene::Current();
    if (!scene || scene->Cameras().empty()) return nullptr;
    return scene->Cameras().front();
}

// An accepted override wins over the screen's ratio. The casts avoid integer division, and a
// screen of zero height counts as square.
float Camera::Aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::Aspect(float widthOverHeight) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(widthOverHeight > 0.0f) || !std::isfinite(widthOverHeight)) {
        Console::Error("Camera '" + Owner().Name() +
                       "': aspect ratio must be a positive number, keeping the old one");
        return;
    }
    aspectOverride_ = widthOverHeight;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

// Moves the camera to the origin first, then undoes its rotation. The transform's own scale is not
// applied, and view z grows in front of the camera.
Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Quaternion inv = Quaternion::Inverse(t.Rotation());
    return Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-t.Position());
}

// Same construction from the drawn pose; ScreenToWorldPoint inverts ViewMatrix, not this one.
Matrix4x4 Camera::DrawnViewMatrix() const {
    const Transform& t = GetTransform();
    const Quaternion inv = Quaternion::Inverse(t.DrawnRotation());
    return Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-t.DrawnPosition());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float n, f;
    SafeClip(nearClipPlane, farClipPlane, n, f);
    return Matrix4x4::Perspective(SafeFov(fieldOfView), Aspect(), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewToScreen(ViewMatrix().MultiplyPoint3x4(world));
}

Vector3 Camera::DrawnWorldToScreenPoint(const Vector3& world) const {
    return ViewToScreen(DrawnViewMatrix().MultiplyPoint3x4(world));
}

// With a 90 degree field of view on a 1000 x 500 screen, halfH is 1 and halfW 2, so view point (2,
// 0, 2) has ndcX 0.5 and lands on pixel (750, 250).
Vector3 Camera::ViewToScreen(const Vector3& view) const {
    const float halfH = std::tan(SafeFov(fieldOfView) * Math::kDeg2Rad * 0.5f);
    const float halfW = halfH * Aspect();
    // Divide by the view depth like the projection does; a point on the camera plane has no
    // screen position, so keep it finite instead of dividing by zero.
    const float z = view.z;
    // Keeps the sign of z, so a point just behind the camera stays mirrored like others behind it.
    const float d = std::fabs(z) < 1e-6f ? (z < 0.0f ? -1e-6f : 1e-6f) : z;
    const float ndcX = view.x / (d * halfW);
    const float ndcY = view.y / (d * halfH);
    // Returns the true depth, not the adjusted divisor: callers can recognise points behind the
    // camera by a negative z.
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), z};
}

// Here screen.z is depth along the view axis, not distance from the camera; at depth 0 every pixel
// maps to the camera's position.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float halfH = std::tan(SafeFov(fieldOfView) * Math::kDeg2Rad * 0.5f);
    const float halfW = halfH * Aspect();
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    // A screen without width or height maps to the view's centre line.
    const float ndcX = w > 0.0f ? screen.x / w * 2.0f - 1.0f : 0.0f;
    const float ndcY = h > 0.0f ? screen.y / h * 2.0f - 1.0f : 0.0f;
    const Vector3 view(ndcX * halfW * screen.z, ndcY * halfH * screen.z, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    float n, f;
    SafeClip(nearClipPlane, farClipPlane, n, f);
    // Uses the near depth and ignores screen.z. It must be above zero, or the point would coincide
    // with the camera and leave the ray no direction. Distances along the ray therefore start at
    // the near plane.
    const Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, n});
    return Ray(onNear, onNear - GetTransform().Position());
}

void Camera::OnEnable() {
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
}

void Camera::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
}

// Fields are registered raw; the limits in these descriptions are applied only where the values
// are used.
void Camera::Reflect(Reflector<Camera>& r) {
    r.Field("fieldOfView", &Camera::fieldOfView,
            "vertical field of view in degrees (clamped to 1..179 when used)", "degrees")
        .Field("nearClipPlane", &Camera::nearClipPlane,
               "distance of the near clipping plane in world units (> 0)", "world units")
        .Field("farClipPlane", &Camera::farClipPlane,
               "distance of the far clipping plane in world units (> near)", "world units")
        .Field("clearColor", &Camera::clearColor,
               "colour the screen is cleared to before this camera draws")
        .Field("skyHorizonColor", &Camera::skyHorizonColor,
               "sky gradient behind everything this camera draws, from the horizon colour up to "
               "the zenith colour")
        .Field("skyZenithColor", &Camera::skyZenithColor,
               "top colour of the sky gradient (see skyHorizonColor)")
        .Field("clearFlags", &Camera::clearFlags, "what is cleared before this camera draws")
        .Field("depthTextureMode", &Camera::depthTextureMode,
               "DEPTH: the scene depth is kept in a texture each frame for effects that sample it")
        .Field("depth", &Camera::depth, "drawing order among cameras: lower first");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Camera)
PLATFORM_REGISTER_ENUM(platform::Camera::DepthTextureMode,
                       {"None", platform::Camera::DepthTextureMode::NONE},
                       {"Depth", platform::Camera::DepthTextureMode::DEPTH})
PLATFORM_REGISTER_ENUM(platform::Camera::ClearFlags,
                       {"SolidColor", platform::Camera::ClearFlags::SOLID_COLOR},
                       {"DepthOnly", platform::Camera::ClearFlags::DEPTH_ONLY},
                       {"Nothing", platform::Camera::ClearFlags::NOTHING})
