#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "platform/math/MathFunctions.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Rotation as a unit quaternion. Positive angles follow the left-handed frame: +90 about Up
/// takes Forward to Right, +90 about Right takes Forward to Down.
struct Quaternion {
    /// Vector part, x.
    float x = 0.0f;
    /// Vector part, y.
    float y = 0.0f;
    /// Vector part, z.
    float z = 0.0f;
    /// Scalar part.
    float w = 1.0f;

    /// The identity rotation.
    constexpr Quaternion() = default;
    /// A quaternion from raw components (not normalized).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// The rotation that changes nothing.
    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Component by index (0 x .. 3 w); throws std::out_of_range for any other index.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range (0..3)");
    }
    /// Component by index (0 x .. 3 w); throws std::out_of_range for any other index.
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range (0..3)");
    }

    /// Rotation of angleDeg degrees about axis (any length); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis) {
        const Vector3 n = axis.Normalized();
        if (n.SqrMagnitude() == 0.0f) return Identity();
        const float half = angleDeg * Math::kDeg2Rad * 0.5f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    /// Rotation from Euler angles in degrees, applied z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        const float hx = xDeg * Math::kDeg2Rad * 0.5f;
        const float hy = yDeg * Math::kDeg2Rad * 0.5f;
        const float hz = zDeg * Math::kDeg2Rad * 0.5f;
        const float sx = std::sin(hx), cx = std::cos(hx);
        const float sy = std::sin(hy), cy = std::cos(hy);
        const float sz = std::sin(hz), cz = std::cos(hz);
        // Expanded qy * qx * qz.
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz};
    }
    /// Rotation from Euler angles (x, y, z) in degrees, applied z first, then x, then y.
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }

    /// Euler angles in degrees, each in [0, 360), such that Euler() of them gives this rotation.
    /// At the poles (x = 90 or 270) z is 0 and y carries the whole turn.
    Vector3 EulerAngles() const;

    /// Rotation whose Forward is forward and whose Up lies in the plane of forward and up.
    /// Identity for a zero forward; when forward is parallel to up, the shortest turn from
    /// Forward to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());

    /// Shortest rotation taking direction from to direction to; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Math::Clamp01(t));
    }
    /// Spherical interpolation along the shorter arc for any t.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

    /// Normalized linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        t = Math::Clamp01(t);
        const float sb = Dot(a, b) < 0.0f ? -t : t;
        const float sa = 1.0f - t;
        return Quaternion(a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                          a.w * sa + b.w * sb)
            .Normalized();
    }

    /// from turned toward to by at most maxDegreesDelta degrees, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta) {
        const float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, Math::Min(1.0f, maxDegreesDelta / angle));
    }

    /// Angle in degrees [0, 180] between two rotations; 0 when they count as equal.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        const float d = Math::Min(Math::Abs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Math::kRad2Deg;
    }

    /// Four-component dot product.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    /// The opposite rotation (conjugate over squared norm); identity for a zero quaternion.
    static constexpr Quaternion Inverse(const Quaternion& q) {
        const float n = Dot(q, q);
        if (n == 0.0f) return Identity();
        const float inv = 1.0f / n;
        return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
    }

    /// Same rotation with unit length; identity for a (near) zero quaternion.
    Quaternion Normalized() const {
        const float mag = std::sqrt(Dot(*this, *this));
        if (mag < Math::kEpsilon) return Identity();
        return {x / mag, y / mag, z / mag, w / mag};
    }
    /// Normalizes in place with the rule of Normalized().
    void Normalize() { *this = Normalized(); }

    /// Angle (degrees, [0, 360]) and unit axis of this rotation; identity gives 0 about Right.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    /// Composition: the result applies b first, then a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// v rotated by q (q assumed of unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    /// Composes in place: *this = *this * b.
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    /// Same rotation: |dot| above 1 - 1e-6 (q and -q are equal).
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Math::Abs(Dot(a, b)) > 1.0f - 1e-6f;
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Quaternion& q, std::ostream* os);

}  // namespace platform
