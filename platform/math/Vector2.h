#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "platform/math/MathFunctions.h"

namespace platform {

/// 2D vector of floats: x right, y up.
struct Vector2 {
    /// Horizontal component.
    float x = 0.0f;
    /// Vertical component.
    float y = 0.0f;

    /// The zero vector.
    constexpr Vector2() = default;
    /// A vector from its components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    /// (0, 0).
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    /// (1, 1).
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    /// (0, 1).
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    /// (0, -1).
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    /// (-1, 0).
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    /// (1, 0).
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    /// Component by index (0 x, 1 y); throws std::out_of_range for any other index.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range (0..1)");
    }
    /// Component by index (0 x, 1 y); throws std::out_of_range for any other index.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range (0..1)");
    }

    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vector2 Normalized() const {
        const float mag = Magnitude();
        return mag > 1e-5f ? Vector2(x / mag, y / mag) : Zero();
    }
    /// Normalizes in place with the rule of Normalized().
    void Normalize() { *this = Normalized(); }

    /// Component-wise arithmetic and scaling.
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    /// Approximate equality: the squared length of the difference is below 1e-10.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        return (a - b).SqrMagnitude() < 1e-10f;
    }

    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Math::Clamp01(t));
    }
    /// a + (b - a) * t for any t.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)};
    }
    /// Component-wise maximum.
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)};
    }
    /// Unsigned angle between two directions in degrees [0, 180]; 0 if either is near zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        const float c = Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Math::kRad2Deg;
    }
    /// Angle in degrees [-180, 180], positive when turning counter-clockwise from from to to.
    static float SignedAngle(Vector2 from, Vector2 to) {
        const float cross = from.x * to.y - from.y * to.x;
        return Angle(from, to) * Math::Sign(cross);
    }
    /// current moved toward target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 d = target - current;
        const float sqr = d.SqrMagnitude();
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d * (maxDistanceDelta / std::sqrt(sqr));
    }
    /// v shortened to maxLength if longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqr = v.SqrMagnitude();
        if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
        return v;
    }
    /// Mirror of direction about the line whose normal is normal (normal of unit length).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    /// v turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Vector2& v, std::ostream* os);

}  // namespace platform
