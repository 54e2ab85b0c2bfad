#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"

namespace platform {

/// A perspective camera looking along its object's forward axis (+z), drawn into the whole
/// screen. Several cameras draw in increasing `depth`.
class Camera final : public Component {
    PLATFORM_OBJECT(Camera, Component)

    enum class DepthTextureMode : int32_t { NONE = 0, DEPTH = 1 };
    enum class ClearFlags : int32_t { SOLID_COLOR = 0, DEPTH_ONLY = 1, NOTHING = 2 };

    /// Vertical field of view in degrees (clamped to 1..179 when used).
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane in world units (> 0).
    float nearClipPlane = 0.3f;
    /// Distance of the far clipping plane in world units (> near).
    float farClipPlane = 1000.0f;
    /// Colour the screen is cleared to before this camera draws.
    Color clearColor{0.53f, 0.74f, 0.93f, 1.0f};
    /// Sky gradient behind everything this camera draws, from the horizon colour up to the
    /// zenith colour. Off while both are unset (alpha 0): the plain `clearColor` shows; an
    /// unset end takes `clearColor`. Only with SOLID_COLOR clearing.
    Color skyHorizonColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color skyZenithColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// What is cleared before this camera draws.
    ClearFlags clearFlags = ClearFlags::SOLID_COLOR;
    /// DEPTH: the scene depth is kept in a texture each frame for effects that sample it.
    DepthTextureMode depthTextureMode = DepthTextureMode::NONE;
    /// Drawing order among cameras: lower first.
    float depth = 0.0f;

    /// The first enabled camera whose object is tagged "MainCamera", else the first enabled
    /// camera, else null (also when no engine runs).
    static Camera* Main();
    /// The first enabled camera whose object is tagged "MainCamera", else null: for code that
    /// must act on the camera marked as main and on no other.
    static Camera* Tagged();

    /// Width / height; the screen's unless overridden.
    float Aspect() const;
    /// Overrides the aspect ratio (> 0); anything else logs an error and keeps the old one.
    void Aspect(float widthOverHeight);
    /// Back to following the screen.
    void ResetAspect() { aspectOverride_ = 0.0f; }

    /// Width of the drawn area in pixels (the screen's).
    int PixelWidth() const;
    /// Height of the drawn area in pixels (the screen's).
    int PixelHeight() const;

    /// World to view space (left-handed, looking along +z).
    Matrix4x4 ViewMatrix() const;
    /// View to clip space (OpenGL depth range -1..1).
    Matrix4x4 ProjectionMatrix() const;
    /// Projection times view.
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// Pixels from the bottom-left corner (x, y) and distance in front of the camera along
    /// its view axis (z, negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// World to view space and to the screen from the pose the camera is drawn at this frame
    /// (Transform::DrawnPosition): for whatever is drawn over a world point.
    Matrix4x4 DrawnViewMatrix() const;
    Vector3 DrawnWorldToScreenPoint(const Vector3& world) const;
    /// World point at screen pixel (x, y) and view distance z: the inverse of the above.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// Ray from the near plane through screen pixel (x, y) (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewToScreen(const Vector3& view) const;

    float aspectOverride_ = 0.0f;
};

}  // namespace platform
