#pragma once

#include <iosfwd>
#include <stdexcept>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

/// 4x4 float matrix, column-major (m[column * 4 + row]), acting on column vectors: M * v.
/// View space is left-handed like the world: the camera looks along +z, x right, y up.
/// Projections map it to OpenGL clip space (depth -1 at near, +1 at far).
struct Matrix4x4 {
    /// Elements, column after column; the default is all zeros.
    float m[16] = {};

    /// The identity matrix.
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    /// Element at row, column (both 0..3; not range-checked, like m[]).
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    /// Element at row, column (both 0..3; not range-checked, like m[]).
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    /// Column i (0..3); throws std::out_of_range for any other index.
    constexpr Vector4 GetColumn(int i) const {
        CheckIndex(i);
        return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
    }
    /// Replaces column i (0..3); throws std::out_of_range for any other index.
    constexpr void SetColumn(int i, const Vector4& c) {
        CheckIndex(i);
        m[i * 4] = c.x;
        m[i * 4 + 1] = c.y;
        m[i * 4 + 2] = c.z;
        m[i * 4 + 3] = c.w;
    }
    /// Row i (0..3); throws std::out_of_range for any other index.
    constexpr Vector4 GetRow(int i) const {
        CheckIndex(i);
        return {m[i], m[4 + i], m[8 + i], m[12 + i]};
    }
    /// Replaces row i (0..3); throws std::out_of_range for any other index.
    constexpr void SetRow(int i, const Vector4& r) {
        CheckIndex(i);
        m[i] = r.x;
        m[4 + i] = r.y;
        m[8 + i] = r.z;
        m[12 + i] = r.w;
    }

    /// Translation part (last column).
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Rotation of an affine matrix, read from its z and y axes (scale ignored).
    Quaternion GetRotation() const {
        return Quaternion::LookRotation({m[8], m[9], m[10]}, {m[4], m[5], m[6]});
    }
    /// Length of each basis axis (sign of mirroring is lost).
    Vector3 GetLossyScale() const {
        return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
                Vector3(m[8], m[9], m[10]).Magnitude()};
    }

    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
        const float xx = rot.x * rot.x, yy = rot.y * rot.y, zz = rot.z * rot.z;
        const float xy = rot.x * rot.y, xz = rot.x * rot.z, yz = rot.y * rot.z;
        const float wx = rot.w * rot.x, wy = rot.w * rot.y, wz = rot.w * rot.z;
        Matrix4x4 r;
        r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
        r.m[1] = 2.0f * (xy + wz) * scale.x;
        r.m[2] = 2.0f * (xz - wy) * scale.x;
        r.m[4] = 2.0f * (xy - wz) * scale.y;
        r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
        r.m[6] = 2.0f * (yz + wx) * scale.y;
        r.m[8] = 2.0f * (xz + wy) * scale.z;
        r.m[9] = 2.0f * (yz - wx) * scale.z;
        r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
        r.m[12] = pos.x;
        r.m[13] = pos.y;
        r.m[14] = pos.z;
        r.m[15] = 1.0f;
        return r;
    }
    /// Pure translation.
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r = Identity();
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    /// Pure rotation.
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
    /// Pure scale along the axes.
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1.0f;
        return r;
    }
    /// Perspective projection: vertical field of view in degrees, aspect = width / height,
    /// positive near and far distances along +z; clip w is the view depth.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection of the view-space box; near maps to depth -1, far to +1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    /// World-to-view matrix of a camera at eye looking at target (its +z) with up as hint.
    /// A target at the eye looks along +z; up parallel to the view takes the shortest turn.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    /// General inverse; the zero matrix when this one is singular (Determinant() == 0).
    Matrix4x4 Inverse() const;
    /// Rows and columns swapped.
    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }
    /// Determinant of the full 4x4 matrix.
    float Determinant() const;

    /// Point transform with the perspective divide (w of the result divided out).
    Vector3 MultiplyPoint(const Vector3& p) const {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const float inv = 1.0f / w;
        return {x * inv, y * inv, z * inv};
    }
    /// Point transform for affine matrices (bottom row ignored).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Direction transform: upper 3x3 only, no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    /// Matrix product: (a * b) * v == a * (b * v).
    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                                   a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
            }
        }
        return r;
    }
    /// Matrix times column vector.
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    /// Approximate equality column by column, with the Vector4 rule.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int c = 0; c < 4; ++c)
            if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
        return true;
    }

private:
    static constexpr void CheckIndex(int i) {
        if (i < 0 || i > 3)
            throw std::out_of_range("Matrix4x4 row/column index out of range (0..3)");
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Matrix4x4& m, std::ostream* os);

}  // namespace platform
