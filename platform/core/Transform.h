#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class Space : int32_t { World, Self };

/// Position, rotation and scale of a scene object, local to its parent. World values are
/// derived and cached; setting any local value marks this transform and its descendants
/// as changed. Every scene object has exactly one, created with it and never removed.
class Transform final : public Component {
    PLATFORM_OBJECT(Transform, Component)

    /// World position.
    Vector3 Position() const;
    void Position(const Vector3& value);
    Vector3 LocalPosition() const { return localPosition_; }
    void LocalPosition(const Vector3& value);
    /// World rotation.
    Quaternion Rotation() const;
    void Rotation(const Quaternion& value);
    Quaternion LocalRotation() const { return localRotation_; }
    void LocalRotation(const Quaternion& value);
    /// World rotation as Euler angles in degrees.
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void EulerAngles(const Vector3& degrees) { Rotation(Quaternion::Euler(degrees)); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void LocalEulerAngles(const Vector3& degrees) { LocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void LocalScale(const Vector3& value);
    /// World scale, the product of the local scales up the hierarchy (ignores skew).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    /// World axes of this transform.
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    /// Turns the forward axis to `direction`, with world up as the hint.
    void Forward(const Vector3& direction) { Rotation(Quaternion::LookRotation(direction)); }

    /// Turns forward toward a world point; `worldUp` is the up hint.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) {
        LookAt(target.Position(), worldUp);
    }
    void Translate(const Vector3& offset, Space space = Space::Self);
    /// Rotates by Euler angles in degrees.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angleDegrees, Space space = Space::Self);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    /// Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }
    /// Rotation and scale (no translation).
    Vector3 TransformVector(const Vector3& local) const;
    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }

    /// The parent's transform, or null for a root.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform& GetChild(size_t index) const;

    /// Changes whenever the world pose of this transform may have changed: any write to it
    /// or to an ancestor, or a re-parenting. Compare with a value recorded earlier.
    uint32_t Version() const;
    /// Advances with every write to any transform (a pose, a parent, a new object's place):
    /// equal values mean no world pose anywhere changed in between.
    static uint32_t ChangeClock() { return changeClock_; }

    /// The world pose drawn this frame. A transform written during physics steps is drawn
    /// between its local poses before and after the last step, at the frame's share of the
    /// next one, so motion stepped at 50 Hz reads smooth at any frame rate; a pose set outside
    /// a step (a teleport, a spawn, an activation) is drawn at once. Children follow their
    /// parent's drawn pose. Game rules read Position() and Rotation(): the simulated pose.
    /// Scale is not interpolated.
    Vector3 DrawnPosition() const;
    Quaternion DrawnRotation() const;
    Matrix4x4 DrawnLocalToWorld() const;
    /// On by default. Off: drawn at its simulated pose (its parent's motion still applies).
    bool Interpolation() const { return interpolate_; }
    void Interpolation(bool value);
    /// Drawn at the pose it has now until the next step moves it (a teleport from code
    /// running inside a step, which would otherwise be drawn sweeping there).
    void Snap();

    /// The engine's step clock: between these two calls writes count as step motion.
    static void BeginStep();
    static void EndStep() { inStep_ = false; }
    /// Share (0..1) of a step the frame's time lies past the last step; set once per frame.
    static void DrawFraction(float share) { drawFraction_ = share; }
    static float DrawFraction() { return drawFraction_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend struct Cloner;

    void MarkDirty();
    void Invalidate();
    void ForceDirty();
    void EnsureWorld() const;
    void BeforeWrite();
    bool Stepped() const;
    bool SteppedAbove() const;
    Vector3 DrawnLocalPosition() const;
    Quaternion DrawnLocalRotation() const;

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    mutable Vector3 worldPosition_ = Vector3::Zero();
    mutable Quaternion worldRotation_ = Quaternion::Identity();
    mutable Vector3 worldScale_ = Vector3::One();
    mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
    mutable bool dirty_ = true;
    uint32_t changed_ = 0;  // change stamp of the last write to this transform itself
    static inline uint32_t changeClock_ = 0;

    // Local pose before the last step that wrote it, and that step's number (0: none).
    Vector3 stepPosition_ = Vector3::Zero();
    Quaternion stepRotation_ = Quaternion::Identity();
    uint32_t stepWritten_ = 0;
    bool snapping_ = false;  // spawned or snapped during step stepWritten_: drawn as it is
    bool interpolate_ = true;
    static inline uint32_t stepNumber_ = 0;
    static inline bool inStep_ = false;
    static inline float drawFraction_ = 1.0f;
};

}  // namespace platform
