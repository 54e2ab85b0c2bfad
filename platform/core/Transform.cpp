/*
 * Keeps the local pose as the source and derives world values from it only when they are read.
 * Pose writes end in MarkDirty, which stamps the transform from a shared clock and flags its
 * subtree; EnsureWorld later clears the flag, parents first. World setters convert through the
 * parent and then call the local setters. For drawing, BeforeWrite saves the local pose from
 * before a physics step, and the Drawn methods blend from it to the current one.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

Transform* Transform::Parent() const {
    SceneObject* p = Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Owner().SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const {
    return Owner().ChildCount();
}

Transform& Transform::GetChild(size_t index) const {
    return Owner().Child(index).GetTransform();
}

uint32_t Transform::Version() const {
    // The newest stamp on the way up: a write anywhere above moves this transform too.
    uint32_t v = changed_;
    for (const Transform* p = Parent(); p; p = p->Parent())
        v = std::max(v, p->changed_);
    return v;
}

// The stamp advances even when the transform is already dirty, so Version sees repeated writes.
// Descendants may keep an older stamp in that case, which is why Version also looks at the
// ancestors.
void Transform::MarkDirty() {
    changed_ = ++changeClock_;
    Invalidate();
}

void Transform::Invalidate() {
    // A dirty transform's descendants are dirty too, so the walk can stop here.
    if (dirty_) return;
    dirty_ = true;
    SceneObject& o = Owner();
    for (size_t i = 0; i < o.ChildCount(); ++i)
        o.Child(i).GetTransform().MarkDirty();
}

void Transform::ForceDirty() {
    // A new object or a new parent: the pose before means nothing now.
    Snap();
    // Cleared so that Invalidate does not return early and the direct children are marked again.
    dirty_ = false;
    MarkDirty();
}

void Transform::BeginStep() {
    inStep_ = true;
    if (++stepNumber_ == 0) stepNumber_ = 1;  // 0 marks "never written in a step"
}

void Transform::Snap() {
    // Inside a step this claims the current step number, so later writes in the same step return
    // early from BeforeWrite and the pose stays unblended. The first write in a later step clears
    // snapping_ if interpolation is on.
    stepWritten_ = inStep_ ? stepNumber_ : 0;
    snapping_ = inStep_;
}

void Transform::Interpolation(bool value) {
    interpolate_ = value;
    if (!value) stepWritten_ = 0;
}

void Transform::BeforeWrite() {
    if (!inStep_) {
        stepWritten_ = 0;  // set outside a step: a teleport, drawn at once
        return;
    }
    // Only the first write in a step saves the pose. A second save would start the blend from a
    // halfway pose of the same step.
    if (stepWritten_ == stepNumber_ || !interpolate_) return;
    stepPosition_ = localPosition_;
    stepRotation_ = localRotation_;
    stepWritten_ = stepNumber_;
    snapping_ = false;
}

bool Transform::Stepped() const {
    // Blending lasts only while the newest step is the one that wrote the pose. Written in step 7,
    // it is blended until step 8 begins; if step 8 does not write it, it is drawn at its current
    // local pose.
    return stepWritten_ != 0 && stepWritten_ == stepNumber_ && !snapping_;
}

bool Transform::SteppedAbove() const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t->Stepped()) return true;
    }
    return false;
}

Vector3 Transform::DrawnLocalPosition() const {
    if (!Stepped()) return localPosition_;
    // With x going from 2 to 4 in the step and a draw fraction of 0.25, the drawn x is 2.5.
    return Vector3::LerpUnclamped(stepPosition_, localPosition_, drawFraction_);
}

Quaternion Transform::DrawnLocalRotation() const {
    if (!Stepped()) return localRotation_;
    return Quaternion::Lerp(stepRotation_, localRotation_, drawFraction_);
}

Matrix4x4 Transform::DrawnLocalToWorld() const {
    // Most of a scene never moves in steps: the cached matrix, no walk down again.
    if (!SteppedAbove()) return LocalToWorld();
    const Matrix4x4 local = Matrix4x4::TRS(DrawnLocalPosition(), DrawnLocalRotation(), localScale_);
    const Transform* p = Parent();
    // The recursion up the parents ends at the root or at the first ancestor with no step motion
    // at or above it, which returns its cached matrix.
    return p ? p->DrawnLocalToWorld() * local : local;
}

Vector3 Transform::DrawnPosition() const {
    if (!SteppedAbove()) return Position();
    const Transform* p = Parent();
    const Vector3 local = DrawnLocalPosition();
    return p ? p->DrawnLocalToWorld().MultiplyPoint3x4(local) : local;
}

Quaternion Transform::DrawnRotation() const {
    if (!SteppedAbove()) return Rotation();
    const Transform* p = Parent();
    const Quaternion local = DrawnLocalRotation();
    return p ? (p->DrawnRotation() * local).Normalized() : local;
}

void Transform::EnsureWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = Parent()) {
        // The parent is brought up to date first, so a clean transform has only clean ancestors.
        // Invalidate relies on this when it stops at a dirty one.
        p->EnsureWorld();
        worldRotation_ = (p->worldRotation_ * localRotation_).Normalized();
        worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
        worldPosition_ = p->localToWorld_.MultiplyPoint3x4(localPosition_);
        localToWorld_ = p->localToWorld_ * local;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
        localToWorld_ = local;
    }
    dirty_ = false;
}

Vector3 Transform::Position() const {
    EnsureWorld();
    return worldPosition_;
}

void Transform::Position(const Vector3& value) {
    if (const Transform* p = Parent()) {
        // Uses the parent's simulated matrix, not the drawn one, so game code never picks up a
        // blended pose.
        LocalPosition(p->LocalToWorld().Inverse().MultiplyPoint3x4(value));
    } else {
        LocalPosition(value);
    }
}

void Transform::LocalPosition(const Vector3& value) {
    BeforeWrite();
    localPosition_ = value;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    EnsureWorld();
    return worldRotation_;
}

void Transform::Rotation(const Quaternion& value) {
    if (const Transform* p = Parent()) {
        // World rotation is parent * local, so the parent's inverse goes on the left to recover
        // the local part.
        LocalRotation(Quaternion::Inverse(p->Rotation()) * value);
    } else {
        LocalRotation(value);
    }
}

void Transform::LocalRotation(const Quaternion& value) {
    BeforeWrite();
    localRotation_ = value.Normalized();
    MarkDirty();
}

void Transform::LocalScale(const Vector3& value) {
    // No BeforeWrite here: the saved step pose holds no scale, so a resize neither starts nor ends
    // a blend.
    localScale_ = value;
    MarkDirty();
}

Vector3 Transform::LossyScale() const {
    EnsureWorld();
    return worldScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Both setters convert through the parent alone, so neither result depends on the other write.
    Rotation(rotation);
    Position(position);
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // One call covers both fields, and it must come before them because it saves their old values.
    BeforeWrite();
    localPosition_ = position;
    localRotation_ = rotation.Normalized();
    MarkDirty();
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) return;
    Rotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(const Vector3& offset, Space space) {
    // A Self offset is turned but not scaled: (0, 0, 1) moves one world unit along forward even on
    // an object scaled by 3.
    Position(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left to turn about the world's.
        LocalRotation(localRotation_ * q);
    } else {
        Rotation(q * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space space) {
    const Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    if (space == Space::Self) {
        LocalRotation(localRotation_ * q);
    } else {
        Rotation(q * Rotation());
    }
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    EnsureWorld();
    return localToWorld_.MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    EnsureWorld();
    return localToWorld_.Inverse().MultiplyPoint3x4(world);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    return Rotation() * Vector3::Scale(LossyScale(), local);
}

Matrix4x4 Transform::LocalToWorld() const {
    EnsureWorld();
    return localToWorld_;
}

// TypeBuilder::Build calls T::Reflect, so this must exist although it adds nothing.
void Transform::Reflect(Reflector<Transform>&) {}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Transform)
