/*
 * Builds view and projection matrices and computes the general 4x4 determinant and inverse. The
 * view matrix holds the camera's axes as rows, and the projections take its left-handed output on
 * to clip space. Determinant and inverse share one first step, which reduces the matrix to 2x2
 * minors that each then combines in its own way.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/MathFunctions.h"

namespace platform {

// Starts from all zeros, not identity, because element (3, 3) must stay 0 for w to equal z. Both
// aspect and zFar - zNear are divisors, so neither may be 0. With near 1 and far 3, clip z is 2z -
// 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Math::kDeg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Looking along +z keeps w = +z, so no handedness flip happens on the way to clip space.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;
    return r;
}

// Each axis gets a scale and an offset, while w stays 1 from the identity. With near 1 and far 3,
// depth is z - 2, so 1 maps to -1 and 3 to +1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera's own basis, then its transpose with the eye moved to the origin.
    const Quaternion q = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = q * Vector3::Right();
    const Vector3 u = q * Vector3::Up();
    const Vector3 f = q * Vector3::Forward();
    Matrix4x4 v = Identity();
    // The last element is the eye's negated coordinate along that axis, so the eye itself maps to
    // 0.
    v.SetRow(0, {r.x, r.y, r.z, -Vector3::Dot(r, eye)});
    v.SetRow(1, {u.x, u.y, u.z, -Vector3::Dot(u, eye)});
    v.SetRow(2, {f.x, f.y, f.z, -Vector3::Dot(f, eye)});
    return v;
}

namespace {

// 2x2 minors of the upper two rows (s) and the lower two rows (c); both the determinant and
// the inverse are built from them.
struct Minors {
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
};

// Indices 0 to 5 mean column pairs 01, 02, 03, 12, 13, 23 in both sets, so s0 and c5 cover
// complementary columns.
Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

// Laplace expansion along the upper two rows: each s minor multiplies the c minor of the other two
// columns.
float DeterminantOf(const Minors& n) {
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

}  // namespace

float Matrix4x4::Determinant() const {
    return DeterminantOf(ComputeMinors(*this));
}

// Adjugate divided by the determinant. Result columns 0 and 1 use the c minors, columns 2 and 3
// the s minors.
Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    const Minors n = ComputeMinors(a);
    const float det = DeterminantOf(n);
    if (det == 0.0f || !std::isfinite(det)) return Matrix4x4{};
    const float k = 1.0f / det;
    Matrix4x4 b;
    b(0, 0) = (a(1, 1) * n.c5 - a(1, 2) * n.c4 + a(1, 3) * n.c3) * k;
    b(0, 1) = (-a(0, 1) * n.c5 + a(0, 2) * n.c4 - a(0, 3) * n.c3) * k;
    b(0, 2) = (a(3, 1) * n.s5 - a(3, 2) * n.s4 + a(3, 3) * n.s3) * k;
    b(0, 3) = (-a(2, 1) * n.s5 + a(2, 2) * n.s4 - a(2, 3) * n.s3) * k;
    b(1, 0) = (-a(1, 0) * n.c5 + a(1, 2) * n.c2 - a(1, 3) * n.c1) * k;
    b(1, 1) = (a(0, 0) * n.c5 - a(0, 2) * n.c2 + a(0, 3) * n.c1) * k;
    b(1, 2) = (-a(3, 0) * n.s5 + a(3, 2) * n.s2 - a(3, 3) * n.s1) * k;
    b(1, 3) = (a(2, 0) * n.s5 - a(2, 2) * n.s2 + a(2, 3) * n.s1) * k;
    b(2, 0) = (a(1, 0) * n.c4 - a(1, 1) * n.c2 + a(1, 3) * n.c0) * k;
    b(2, 1) = (-a(0, 0) * n.c4 + a(0, 1) * n.c2 - a(0, 3) * n.c0) * k;
    b(2, 2) = (a(3, 0) * n.s4 - a(3, 1) * n.s2 + a(3, 3) * n.s0) * k;
    b(2, 3) = (-a(2, 0) * n.s4 + a(2, 1) * n.s2 - a(2, 3) * n.s0) * k;
    b(3, 0) = (-a(1, 0) * n.c3 + a(1, 1) * n.c1 - a(1, 2) * n.c0) * k;
    b(3, 1) = (a(0, 0) * n.c3 - a(0, 1) * n.c1 + a(0, 2) * n.c0) * k;
    b(3, 2) = (-a(3, 0) * n.s3 + a(3, 1) * n.s1 - a(3, 2) * n.s0) * k;
    b(3, 3) = (a(2, 0) * n.s3 - a(2, 1) * n.s1 + a(2, 2) * n.s0) * k;
    return b;
}

}  // namespace platform
