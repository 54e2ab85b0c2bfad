#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "platform/math/MathFunctions.h"
#include "platform/math/Vector3.h"

namespace platform {

/// 4D vector of floats (homogeneous points, shader parameters).
struct Vector4 {
    /// First component.
    float x = 0.0f;
    /// Second component.
    float y = 0.0f;
    /// Third component.
    float z = 0.0f;
    /// Fourth component.
    float w = 0.0f;

    /// The zero vector.
    constexpr Vector4() = default;
    /// A vector from its components.
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// Widening from 3D with the given w (0 for a direction, 1 for a point).
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    /// Narrowing to 3D: w is dropped.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    /// (0, 0, 0, 0).
    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1, 1).
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    /// Component by index (0 x .. 3 w); throws std::out_of_range for any other index.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range (0..3)");
    }
    /// Component by index (0 x .. 3 w); throws std::out_of_range for any other index.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range (0..3)");
    }

    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vector4 Normalized() const {
        const float mag = Magnitude();
        return mag > 1e-5f ? Vector4(x / mag, y / mag, z / mag, w / mag) : Zero();
    }
    /// Normalizes in place with the rule of Normalized().
    void Normalize() { *this = Normalized(); }

    /// Component-wise arithmetic and scaling.
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float s) {
        return {a.x * s, a.y * s, a.z * s, a.w * s};
    }
    friend constexpr Vector4 operator*(float s, const Vector4& a) {
        return {a.x * s, a.y * s, a.z * s, a.w * s};
    }
    friend constexpr Vector4 operator/(const Vector4& a, float s) {
        return {a.x / s, a.y / s, a.z / s, a.w / s};
    }
    /// Approximate equality: the squared length of the difference is below 1e-10.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return (a - b).SqrMagnitude() < 1e-10f;
    }

    /// Dot product.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Distance between two points.
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Math::Clamp01(t));
    }
    /// a + (b - a) * t for any t.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    /// Component-wise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Component-wise minimum.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
    }
    /// Component-wise maximum.
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
    }
    /// v projected onto the line of onNormal; zero when onNormal is near zero.
    static constexpr Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < Math::kEpsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    /// current moved toward target by at most maxDistanceDelta, never past it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta) {
        const Vector4 d = target - current;
        const float sqr = d.SqrMagnitude();
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d * (maxDistanceDelta / std::sqrt(sqr));
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Vector4& v, std::ostream* os);

}  // namespace platform
