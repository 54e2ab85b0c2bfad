#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenValue.h"

namespace platform {

class Transform;

namespace detail {
/// Placeholder for "the type the getter returns".
struct TweenDeduce {};
template <class T, class Get>
using TweenValueOf = std::conditional_t<std::is_same_v<T, TweenDeduce>,
                                        std::remove_cvref_t<std::invoke_result_t<const Get&>>, T>;
}  // namespace detail

/// Tweens of the running engine. Any float, Vector2/3/4, Color or Quaternion reached through
/// a getter and a setter can be tweened; shortcuts cover transforms. The target is checked
/// before every call of the setter: once it is destroyed the tween ends silently. Accessors
/// and callbacks are small trivially copyable callables (lambdas capturing pointers, Refs and
/// plain values); what they capture must live as long as the target (or use SetLink).
/// Tweens keep running while their target's object is inactive.
class Tweens {
public:
    /// Tweens the value behind `getter`/`setter` from its value when the tween starts (after
    /// any delay) to `endValue` over `duration` seconds (0: completes in the next tween pass).
    /// The value type is the getter's result unless given: `Tweens::To<float>(...)`.
    template <class T = detail::TweenDeduce, class Get, class Set>
    static Tween To(Ref<Object> target, const Get& getter, const Set& setter,
                    const detail::TweenValueOf<T, Get>& endValue, float duration);

    /// World position to `position`.
    static Tween Move(Transform& transform, const Vector3& position, float duration);
    /// Local position to `position`.
    static Tween MoveLocal(Transform& transform, const Vector3& position, float duration);
    /// One axis (0 x, 1 y, 2 z) of the local position to `value`.
    static Tween MoveLocalAxis(Transform& transform, int axis, float value, float duration);
    /// World rotation to Euler angles in degrees, the shortest way (never beyond 360°).
    static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);
    /// Local rotation to Euler angles in degrees, the shortest way (never beyond 360°).
    static Tween RotateLocal(Transform& transform, const Vector3& eulerDegrees, float duration);
    /// Turns by `degrees` about the transform's own up axis, relative to its local rotation
    /// when the tween starts; any angle (360 is a full turn). Incremental loops keep turning.
    static Tween TurnAroundUp(Transform& transform, float degrees, float duration);
    /// Local scale to `scale`.
    static Tween Scale(Transform& transform, const Vector3& scale, float duration);
    /// Local scale to `scale` on all three axes.
    static Tween Scale(Transform& transform, float scale, float duration);

    /// Stops every tween whose target is `target` where it stands (no completion callbacks);
    /// returns how many. Tweens of other objects, its components included, are untouched.
    static size_t Kill(const Ref<Object>& target);
    /// Stops every tween.
    static void KillAll();
    /// True while a tween of `target` waits or runs.
    static bool IsTweening(const Ref<Object>& target);
    /// Tweens waiting or running.
    static size_t ActiveCount();

private:
    template <class T, class Set>
    static TweenSystem::Slot Start(Ref<Object> target, const Set& setter, const T& endValue,
                                   float duration);
};

template <class T, class Set>
TweenSystem::Slot Tweens::Start(Ref<Object> target, const Set& setter, const T& endValue,
                                float duration) {
    static_assert(std::is_invocable_v<const Set&, const T&>,
                  "a tween setter takes the tweened value");
    float end[4];
    TweenValue<T>::Pack(endValue, end);
    TweenSystem& system = TweenSystem::Get();
    const TweenSystem::Slot slot = system.Create(target.Id(), TweenValue<T>::kKind, end, duration);
    detail::TweenHot& h = *system.Hot(slot);
    detail::StoreInline(h.setCapture, setter);
    h.set = [](void* capture, detail::TweenFloats value) {
        (*static_cast<const Set*>(capture))(TweenValue<T>::Unpack(value.v));
    };
    return slot;
}

template <class T, class Get, class Set>
Tween Tweens::To(Ref<Object> target, const Get& getter, const Set& setter,
                 const detail::TweenValueOf<T, Get>& endValue, float duration) {
    using V = detail::TweenValueOf<T, Get>;
    const TweenSystem::Slot slot = Start<V>(target, setter, endValue, duration);
    detail::TweenCold& c = *TweenSystem::Get().Cold(slot);
    detail::StoreInline(c.getCapture, getter);
    c.get = [](void* capture, float* out) {
        TweenValue<V>::Pack(V((*static_cast<const Get*>(capture))()), out);
    };
    return Tween(slot);
}

}  // namespace platform
