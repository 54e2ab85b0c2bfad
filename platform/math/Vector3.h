#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "platform/math/MathFunctions.h"
#include "platform/math/Vector2.h"

namespace platform {

/// 3D vector of floats in the left-handed world: x right, y up, z forward.
struct Vector3 {
    /// Right component.
    float x = 0.0f;
    /// Up component.
    float y = 0.0f;
    /// Forward component.
    float z = 0.0f;

    /// The zero vector.
    constexpr Vector3() = default;
    /// A vector from its components.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// A vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    /// Implicit widening from 2D: z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    /// Implicit narrowing to 2D: z is dropped.
    constexpr operator Vector2() const { return {x, y}; }

    /// (0, 0, 0).
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1).
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    /// (0, 1, 0).
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    /// (0, -1, 0).
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    /// (-1, 0, 0).
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    /// (1, 0, 0).
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    /// (0, 0, 1).
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    /// (0, 0, -1).
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component by index (0 x, 1 y, 2 z); throws std::out_of_range for any other index.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range (0..2)");
    }
    /// Component by index (0 x, 1 y, 2 z); throws std::out_of_range for any other index.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range (0..2)");
    }

    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vector3 Normalized() const {
        const float mag = Magnitude();
        return mag > 1e-5f ? Vector3(x / mag, y / mag, z / mag) : Zero();
    }
    /// Normalizes in place with the rule of Normalized().
    void Normalize() { *this = Normalized(); }

    /// Component-wise arithmetic and scaling.
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float s) {
        return {a.x * s, a.y * s, a.z * s};
    }
    friend constexpr Vector3 operator*(float s, const Vector3& a) {
        return {a.x * s, a.y * s, a.z * s};
    }
    friend constexpr Vector3 operator/(const Vector3& a, float s) {
        return {a.x / s, a.y / s, a.z / s};
    }
    /// Approximate equality: the squared length of the difference is below 1e-10.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return (a - b).SqrMagnitude() < 1e-10f;
    }

    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// Cross product; Cross(Right, Up) is Forward in this left-handed frame.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Math::Clamp01(t));
    }
    /// a + (b - a) * t for any t.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Component-wise minimum.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
    }
    /// v projected onto the line of onNormal; zero when onNormal is near zero.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < Math::kEpsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    /// v with its component along planeNormal removed.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }
    /// Unsigned angle between two directions in degrees [0, 180]; 0 if either is near zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        const float c = Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Math::kRad2Deg;
    }
    /// Angle in degrees [-180, 180], signed like a rotation about axis (+90 about Up takes
    /// Forward to Right).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
    }
    /// current moved toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta) {
        const Vector3 d = target - current;
        const float sqr = d.SqrMagnitude();
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d * (maxDistanceDelta / std::sqrt(sqr));
    }
    /// v shortened to maxLength if longer.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sqr = v.SqrMagnitude();
        if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
        return v;
    }
    /// Mirror of direction about the plane whose normal is normal (normal of unit length).
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Vector3& v, std::ostream* os);

}  // namespace platform
