/*
 * Tests Matrix4x4: composing and undoing transforms, determinants, transposes, projections, view
 * matrices and access by row and column. Expected values come from algebraic identities, from the
 * same work done with vectors and quaternions, or from points worked out by hand. Vectors are
 * columns, so in a product the rightmost matrix acts first. Most matrix comparisons allow a small
 * tolerance, because the products round.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathPrint.h"

namespace {

using namespace platform;
using mathtest::Near;

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    const struct {
        Vector3 pos;
        Vector3 euler;
        Vector3 scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
        {{-5, 0.5f, 100}, {-80, 170, 5}, {2, 0.5f, 3}},
        {{0, -3, 0}, {90, 0, 0}, {-1, 1, 1}},
        {{7, 7, 7}, {33, 200, -45}, {0.01f, 10, 1}},
    };
    // The cases include a mirroring scale, a pitch of 90 degrees and very uneven scales. Both
    // product orders are checked because matrix products do not commute.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos.x << ", " << c.pos.y << ", " << c.pos.z);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity(), 1e-4f));
        EXPECT_TRUE(Near(m.Inverse() * m, Matrix4x4::Identity(), 1e-4f));
    }
}

TEST(Matrix4x4, InverseOfGeneralMatrices) {
    // A fixed seed repeats the same 200 matrices. Offsets of up to 0.4 do not in themselves rule
    // out a nearly singular matrix, so another seed or range may need another tolerance.
    Random::Seed(3);
    for (int n = 0; n < 200; ++n) {
        Matrix4x4 m = Matrix4x4::Identity();
        // Touches all sixteen elements, the bottom row included, so the matrices are not affine.
        for (float& e : m.m)
            e += Random::Range(-0.4f, 0.4f);
        ASSERT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity(), 1e-4f)) << n;
    }
    // A projection is not affine and still inverts.
    const Matrix4x4 p = Matrix4x4::Perspective(60, 0.5f, 0.3f, 100);
    EXPECT_TRUE(Near(p * p.Inverse(), Matrix4x4::Identity(), 1e-4f));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // A zero y scale flattens space onto a plane and cannot be undone. The agreed result is an
    // all-zero matrix, not an exception or NaN.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    const Matrix4x4 inv = flat.Inverse();
    for (float e : inv.m)
        EXPECT_EQ(e, 0.0f);
}

TEST(Matrix4x4, DeterminantIsTheVolumeScale) {
    EXPECT_FLOAT_EQ(Matrix4x4::Identity().Determinant(), 1.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
    // 2 * -1 * 3 = -6: rotation and translation leave the volume alone, and the negative sign
    // marks mirroring.
    EXPECT_NEAR(Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(30, 40, 50), {2, -1, 3}).Determinant(),
                -6.0f, 1e-4f);
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 pos(1, 2, 3), scale(2, 3, 4);
    const Quaternion rot = Quaternion::Euler(15, 60, -30);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p(0.5f, -1, 2);
    // Scaling comes first and turns p into (1, -3, 8); then it is rotated, and pos is added last.
    const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f));
    // A direction has no position, so the translation must not show up here.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-5f));
    EXPECT_TRUE(Near(
        m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), 1e-5f));
    EXPECT_TRUE(Near(m.GetPosition(), pos, 0));
    EXPECT_EQ(m.GetRotation(), rot);
    EXPECT_TRUE(Near(m.GetLossyScale(), scale, 1e-5f));
    // With w set to 1 the translation column takes part, and an affine matrix leaves w at 1.
    const Vector4 h = m * Vector4(p, 1);
    EXPECT_TRUE(Near(Vector3(h), expected, 1e-5f));
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, ProductAndTranspose) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    const Matrix4x4 b = Matrix4x4::Perspective(50, 1.5f, 1, 10);
    const Vector4 v(0.3f, -0.2f, 4, 1);
    const Vector4 lhs = (a * b) * v;
    const Vector4 rhs = a * (b * v);
    EXPECT_TRUE(Near(Vector3(lhs), Vector3(rhs), 1e-4f));
    // Compared separately because the conversion to Vector3 drops w, which the projection has
    // changed from 1 to the depth 4.
    EXPECT_NEAR(lhs.w, rhs.w, 1e-4f);
    EXPECT_TRUE(Near((a * b).Transpose(), b.Transpose() * a.Transpose(), 1e-4f));
    EXPECT_TRUE(Near(a.Transpose().Transpose(), a, 0));
    EXPECT_EQ(a.Transpose()(0, 3), a(3, 0));
}

TEST(Matrix4x4, PerspectiveProjectsKnownPoints) {
    // 90 degrees vertically: the frustum edge is at y = z; aspect 2 puts the side at x = 2z.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    // With near 1 and far 10, depth maps to 11/9 - 20/(9z). That is 0 at z = 20/11, so the middle
    // of the depth range lies close to the near plane.
    const struct {
        Vector3 view, ndc;
    } cases[] = {
        {{0, 0, 1}, {0, 0, -1}}, {{0, 0, 10}, {0, 0, 1}},       {{0, 1, 1}, {0, 1, -1}},
        {{2, 0, 1}, {1, 0, -1}}, {{-20, -10, 10}, {-1, -1, 1}}, {{0, 0, 20.0f / 11.0f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.x << ", " << c.view.y << ", " << c.view.z);
        // MultiplyPoint has to divide by w: (-20, -10, 10) reaches the corner (-1, -1) only after
        // division by depth.
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-5f));
    }
    // Clip w is the view depth, so points behind the camera come out with negative w.
    EXPECT_FLOAT_EQ((p * Vector4(0, 0, 5, 1)).w, 5.0f);
    EXPECT_LT((p * Vector4(0, 0, -5, 1)).w, 0.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 6, 0.5f, 10.5f);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 0.5f}), {-1, -1, -1}, 1e-6f));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 6, 10.5f}), {1, 1, 1}, 1e-6f));
    // The centre of the box, for example (-2 + 6) / 2 = 2 in y, lands on the origin.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 2, 5.5f}), {0, 0, 0}, 1e-6f));
}

TEST(Matrix4x4, LookAtPutsTheTargetOnThePositiveZAxis) {
    const Matrix4x4 v = Matrix4x4::LookAt({3, 0, 0}, {0, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(v.MultiplyPoint3x4({0, 0, 0}), {0, 0, 3}, 1e-5f));
    EXPECT_TRUE(Near(v.MultiplyPoint3x4({3, 1, 0}), {0, 1, 0}, 1e-5f));
    // Looking along -x with y up, world +z is on the camera's right.
    EXPECT_TRUE(Near(v.MultiplyPoint3x4({3, 0, 1}), {1, 0, 0}, 1e-5f));

    const Vector3 eye(1, 5, -7), target(-2, 0, 4);
    const Matrix4x4 look = Matrix4x4::LookAt(eye, target, Vector3::Up());
    // A view matrix is the inverse of the camera's own placement in the world, taken at unit
    // scale.
    const Matrix4x4 camera =
        Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::One());
    EXPECT_TRUE(Near(look, camera.Inverse(), 1e-4f));
    const Vector3 t = look.MultiplyPoint3x4(target);
    EXPECT_NEAR(t.x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.y, 0.0f, 1e-4f);
    // The offset (-3, -5, 11) has length sqrt(155), about 12.45, and all of it ends up in z.
    EXPECT_NEAR(t.z, Vector3::Distance(eye, target), 1e-4f);
}

TEST(Matrix4x4, ColumnsAndRows) {
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetColumn(3, {1, 2, 3, 1});
    EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
    m.SetRow(1, {5, 6, 7, 8});
    EXPECT_EQ(m.GetColumn(0), Vector4(1, 5, 0, 0));
    EXPECT_EQ(m(1, 3), 8.0f);
    // Element (1, 3) lies at 3 * 4 + 1 = 13.
    EXPECT_EQ(m.m[13], 8.0f);  // column-major storage
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.SetRow(-1, {}), std::out_of_range);
}

}  // namespace
