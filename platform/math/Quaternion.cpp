#include "platform/math/Quaternion.h"

namespace platform {

namespace {

// Degrees wrapped into [0, 360); rounding can land exactly on 360, which is folded to 0.
float WrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// Columns r, u, f of an orthonormal basis to a quaternion, picking the best-conditioned pivot.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float m00 = 1.0f - 2.0f * (yy + zz);
    const float m01 = 2.0f * (xy - wz);
    const float m10 = 2.0f * (xy + wz);
    const float m11 = 1.0f - 2.0f * (xx + zz);
    const float m12 = 2.0f * (yz - wx);
    const float m20 = 2.0f * (xz - wy);
    const float m21 = 2.0f * (yz + wx);
    // R = Ry * Rx * Rz. Pitch from the middle row; roll from the same row; yaw is then solved
    // from R * Rz(-roll) so the three always agree, even where roll is ill-defined at a pole.
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    const float ax = std::atan2(-m12, cosX);
    const float az = cosX > 1e-6f ? std::atan2(m10, m11) : 0.0f;
    const float sz = std::sin(az), cz = std::cos(az);
    const float ay = std::atan2(m21 * sz - m20 * cz, m00 * cz - m01 * sz);
    return {WrapDegrees(ax * Math::kRad2Deg), WrapDegrees(ay * Math::kRad2Deg),
            WrapDegrees(az * Math::kRad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    const Vector3 r = Vector3::Cross(up.Normalized(), f);
    const float rLen = r.Magnitude();
    if (rLen < 1e-6f) return FromToRotation(Vector3::Forward(), f);
    const Vector3 right = r / rLen;
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosTheta = Dot(a, b);
    float sign = 1.0f;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        sign = -1.0f;
    }
    float wa, wb;
    if (cosTheta > 0.9995f) {
        // Nearly parallel: sin(theta) vanishes, a normalized lerp is exact enough.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float invSin = 1.0f / std::sin(theta);
        wa = std::sin((1.0f - t) * theta) * invSin;
        wb = std::sin(t * theta) * invSin;
    }
    wb *= sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb)
        .Normalized();
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = Normalized();
    // atan2 of the vector part keeps small angles precise, unlike acos(w).
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-9f) {
        angleDeg = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angleDeg = 2.0f * std::atan2(s, q.w) * Math::kRad2Deg;
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

}  // namespace platform
