/*
 * Each transform shortcut wraps a raw Transform pointer in a getter and a setter and starts a
 * pooled record, through To or, for turns, through Start. The getter runs when the first cycle
 * begins, so a delayed tween starts from the pose found then. The stop and query functions use
 * Instance() and return quietly when no scheduler exists yet.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

// Holds the local rotation the turn started from; refreshed when the first cycle begins.
struct TurnSetter {
    Transform* transform;
    // Stays fixed across loops; incremental cycles grow the angle instead, for example 0 to 90 and
    // then 90 to 180.
    Quaternion base;
    void operator()(float degrees) const {
        // Whole turns change nothing and would only cost precision in the sine.
        transform->LocalRotation(base *
                                 Quaternion::AngleAxis(std::fmod(degrees, 360.0f), Vector3::Up()));
    }
};

}  // namespace

Tween Tweens::Move(Transform& transform, const Vector3& position, float duration) {
    Transform* t = &transform;
    return To(
        t, [t] { return t->Position(); }, [t](const Vector3& v) { t->Position(v); }, position,
        duration);
}

Tween Tweens::MoveLocal(Transform& transform, const Vector3& position, float duration) {
    Transform* t = &transform;
    return To(
        t, [t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->LocalPosition(v); },
        position, duration);
}

Tween Tweens::MoveLocalAxis(Transform& transform, int axis, float value, float duration) {
    // Rejected before the lambdas capture it, since both use it as an index on every call; an axis
    // of 3 is logged and drives x.
    if (axis < 0 || axis > 2) {
        Console::Error("Tweens: MoveLocalAxis on '" + transform.Owner().Name() + "': axis " +
                       std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z); using x");
        axis = 0;
    }
    Transform* t = &transform;
    return To(
        t, [t, axis] { return t->LocalPosition()[axis]; },
        [t, axis](float v) {
            // Reads the whole position again on each call, so tweens on the other two axes can run
            // at the same time without being overwritten.
            Vector3 p = t->LocalPosition();
            p[axis] = v;
            t->LocalPosition(p);
        },
        value, duration);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    Transform* t = &transform;
    // The end is a quaternion, so whole turns are lost: 370 degrees about one axis ends like 10.
    // TurnAroundUp keeps them.
    return To(
        t, [t] { return t->Rotation(); }, [t](const Quaternion& q) { t->Rotation(q); },
        Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::RotateLocal(Transform& transform, const Vector3& eulerDegrees, float duration) {
    Transform* t = &transform;
    return To(
        t, [t] { return t->LocalRotation(); }, [t](const Quaternion& q) { t->LocalRotation(q); },
        Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::TurnAroundUp(Transform& transform, float degrees, float duration) {
    // This base is provisional; the begin hook replaces it.
    const TurnSetter setter{&transform, transform.LocalRotation()};
    const TweenSystem::Slot slot = Start<float>(&transform, setter, degrees, duration);
    TweenSystem& system = TweenSystem::Get();
    detail::TweenCold& c = *system.Cold(slot);
    // The tweened value is the angle turned so far, so it starts at 0 whatever the current
    // rotation is.
    c.get = [](void*, float* out) { TweenValue<float>::Pack(0.0f, out); };
    // Begin passes the record's own setter capture, so this updates the copy that later setter
    // calls use. It runs once, before the first value is applied.
    c.begin = [](void* capture) {
        auto& s = *static_cast<TurnSetter*>(capture);
        s.base = s.transform->LocalRotation();
    };
    return Tween(slot);
}

Tween Tweens::Scale(Transform& transform, const Vector3& scale, float duration) {
    Transform* t = &transform;
    return To(
        t, [t] { return t->LocalScale(); }, [t](const Vector3& v) { t->LocalScale(v); }, scale,
        duration);
}

Tween Tweens::Scale(Transform& transform, float scale, float duration) {
    return Scale(transform, Vector3(scale, scale, scale), duration);
}

size_t Tweens::Kill(const Ref<Object>& target) {
    TweenSystem* s = TweenSystem::Instance();
    return s ? s->Kill(target.Id()) : 0;
}

void Tweens::KillAll() {
    if (TweenSystem* s = TweenSystem::Instance()) s->KillAll();
}

bool Tweens::IsTweening(const Ref<Object>& target) {
    const TweenSystem* s = TweenSystem::Instance();
    return s && s->IsTweening(target.Id());
}

size_t Tweens::ActiveCount() {
    const TweenSystem* s = TweenSystem::Instance();
    return s ? s->ActiveCount() : 0;
}

}  // namespace platform
