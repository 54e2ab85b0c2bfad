#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

/// How the scheduler interpolates a tweened value kept as four floats.
enum class TweenValueKind : uint8_t {
    /// Component-wise lerp of up to four floats (float, vectors, colours).
    Linear,
    /// Spherical interpolation along the shorter arc (x, y, z, w).
    Rotation,
};

/// Packs the value types a tween can drive into four floats and back: kKind says how to
/// interpolate, Pack writes four floats (unused ones 0), Unpack reads them back.
template <class T>
struct TweenValue {
    static_assert(sizeof(T) == 0,
                  "tweens drive float, Vector2, Vector3, Vector4, Color or Quaternion values");
};

template <>
struct TweenValue<float> {
    static constexpr TweenValueKind kKind = TweenValueKind::Linear;
    static void Pack(float v, float* out) { out[0] = v, out[1] = out[2] = out[3] = 0.0f; }
    static float Unpack(const float* v) { return v[0]; }
};

template <>
struct TweenValue<Vector2> {
    static constexpr TweenValueKind kKind = TweenValueKind::Linear;
    static void Pack(const Vector2& v, float* out) {
        out[0] = v.x, out[1] = v.y, out[2] = out[3] = 0.0f;
    }
    static Vector2 Unpack(const float* v) { return {v[0], v[1]}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr TweenValueKind kKind = TweenValueKind::Linear;
    static void Pack(const Vector3& v, float* out) {
        out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = 0.0f;
    }
    static Vector3 Unpack(const float* v) { return {v[0], v[1], v[2]}; }
};

template <>
struct TweenValue<Vector4> {
    static constexpr TweenValueKind kKind = TweenValueKind::Linear;
    static void Pack(const Vector4& v, float* out) {
        out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
    }
    static Vector4 Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

template <>
struct TweenValue<Color> {
    static constexpr TweenValueKind kKind = TweenValueKind::Linear;
    static void Pack(const Color& c, float* out) {
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
    }
    static Color Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

template <>
struct TweenValue<Quaternion> {
    static constexpr TweenValueKind kKind = TweenValueKind::Rotation;
    static void Pack(const Quaternion& q, float* out) {
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    static Quaternion Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

}  // namespace platform
