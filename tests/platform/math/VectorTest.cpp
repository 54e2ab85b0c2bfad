/*
 * Tests Vector2, Vector3 and Vector4: interpolation, normalising, equality, angles, projection,
 * indexing and conversion. Several tables are written for Vector3 and reuse their rows for the
 * other two types. EXPECT_EQ on whole vectors uses their tolerant operator, so where an exact
 * result matters the tests compare single floats.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathPrint.h"

namespace {

using namespace platform;

TEST(Vector, LerpClampsItsParameter) {
    const Vector3 a(1, 2, 3), b(5, -2, 7);
    // At t = 2 the unclamped result is a + 2 * (b - a) = (1 + 8, 2 - 8, 3 + 8) = (9, -6, 11),
    // while the clamped one stops at b.
    const struct {
        float t;
        Vector3 clamped, unclamped;
    } cases[] = {
        {0.0f, a, a},           {1.0f, b, b}, {0.5f, {3, 0, 5}, {3, 0, 5}}, {-1.0f, a, {-3, 6, -1}},
        {2.0f, b, {9, -6, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        EXPECT_EQ(Vector3::Lerp(a, b, c.t), c.clamped);
        EXPECT_EQ(Vector3::LerpUnclamped(a, b, c.t), c.unclamped);
        EXPECT_EQ(Vector2::Lerp(Vector2(a), Vector2(b), c.t), Vector2(c.clamped));
        EXPECT_EQ(Vector4::Lerp(Vector4(a, 1), Vector4(b, 1), c.t), Vector4(c.clamped, 1));
    }
}

TEST(Vector, NormalizeGivesZeroAtOrBelowTheThreshold) {
    // A length of exactly 1e-5 still counts as zero, while 2e-5 is normalised.
    const struct {
        Vector3 v;
        bool zero;
    } cases[] = {
        {{1e-5f, 0, 0}, true},  {{0, -1e-5f, 0}, true},  {{0, 0, 5e-6f}, true},
        {{2e-5f, 0, 0}, false}, {{0, 0, -2e-5f}, false}, {{3, 4, 0}, false},
        {{0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        const Vector3 n3 = c.v.Normalized();
        // Adding z to x keeps the z-only rows useful in two dimensions. No row sets both, so the
        // length stays the same.
        const Vector2 n2 = Vector2(c.v.x + c.v.z, c.v.y).Normalized();
        const Vector4 n4 = Vector4(c.v, 0).Normalized();
        if (c.zero) {
            // Checked by component because vector equality would also accept a tiny leftover as
            // zero.
            EXPECT_EQ(n3.x, 0.0f);
            EXPECT_EQ(n3.y, 0.0f);
            EXPECT_EQ(n3.z, 0.0f);
            EXPECT_EQ(n2.SqrMagnitude(), 0.0f);
            EXPECT_EQ(n4.SqrMagnitude(), 0.0f);
        } else {
            EXPECT_NEAR(n3.Magnitude(), 1.0f, 1e-6f);
            EXPECT_NEAR(n2.Magnitude(), 1.0f, 1e-6f);
            EXPECT_NEAR(n4.Magnitude(), 1.0f, 1e-6f);
            // Unit length alone would also hold for a reversed vector.
            EXPECT_GT(Vector3::Dot(n3, c.v), 0.0f);
        }
    }
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_EQ(v, Vector3(0, 0.6f, 0.8f));
}

TEST(Vector, EqualityUsesSquaredLengthOfTheDifference) {
    // The squares are summed before the comparison: 7e-6 on two axes gives 9.8e-11 and passes,
    // 7.1e-6 gives 1.008e-10 and fails.
    const struct {
        Vector3 offset;
        bool equal;
    } cases[] = {
        {{0.9e-5f, 0, 0}, true},        {{1.1e-5f, 0, 0}, false},       {{7e-6f, 7e-6f, 0}, true},
        {{7.1e-6f, 7.1e-6f, 0}, false},  // each axis alone would pass
        {{5e-6f, 5e-6f, 5e-6f}, true},  {{6e-6f, 6e-6f, 6e-6f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        EXPECT_EQ(Vector3::Zero() == c.offset, c.equal);
        EXPECT_EQ(Vector3::Zero() != c.offset, !c.equal);
        EXPECT_EQ(Vector4::Zero() == Vector4(c.offset, 0), c.equal);
    }
    EXPECT_EQ(Vector2(0, 0), Vector2(0.9e-5f, 0));
    EXPECT_NE(Vector2(0, 0), Vector2(0, 1.1e-5f));
}

TEST(Vector, AxesFormALeftHandedFrame) {
    // The operands follow the cycle right, up, forward; swapping them would flip the sign of the
    // result.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(-Vector3::Left(), Vector3::Right());
    EXPECT_EQ(-Vector3::Down(), Vector3::Up());
    EXPECT_EQ(-Vector3::Back(), Vector3::Forward());
}

TEST(Vector, AnglesInDegrees) {
    // Turning from forward to the right counts as positive about up. For opposite vectors the
    // cross product is zero and gives no sign, so +180 is expected. A zero vector yields 0.
    const struct {
        Vector3 from, to;
        float angle, signedAboutUp;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90, 90},
        {Vector3::Forward(), Vector3::Left(), 90, -90},
        {Vector3::Forward(), {1, 0, 1}, 45, 45},
        {Vector3::Forward(), Vector3::Back(), 180, 180},
        {{2, 0, 0}, {5, 0, 0}, 0, 0},
        {Vector3::Zero(), Vector3::Right(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    // In the plane, turning from +x towards +y is positive.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
}

TEST(Vector, ProjectionsAndReflection) {
    const Vector3 v(3, 4, 5);
    // The axis has length 2, so the projection must divide by its squared length: 8 / 4 * 2 = 4.
    EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 2, 0}), Vector3(3, 0, 5));
    // A zero axis gives zero instead of a division by zero.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::Up()), Vector2(1, 1));
    EXPECT_EQ(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 1}), Vector4(0, 0, 0, 4));
}

TEST(Vector, MoveTowardsAndClampMagnitude) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
    // The target is only 5 away, so a step of 50 ends on it and not past it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 50), Vector3(3, 4, 0));
    // No direction exists between equal points, and the result must not become NaN.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 2), Vector3(1, 1, 1));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, -10}, 1), Vector2(0, -1));
    // The length is 50, so all components shrink by a factor of ten; the shorter vector below
    // stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 30, 40}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10), Vector3(0, 3, 4));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
}

TEST(Vector, ComponentWiseHelpers) {
    const Vector3 a(1, -2, 3), b(-4, 5, 6);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(-4, -10, 18));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(-4, -2, 3));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(1, 5, 6));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), -4 - 10 + 18);
    EXPECT_EQ(a * 2.0f, Vector3(2, -4, 6));
    EXPECT_EQ(2.0f * a, a + a);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, -1, 1.5f));
    Vector3 c = a;
    // The four steps cancel out to b only if each compound operator changes c in place.
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
}

TEST(Vector, IndexingChecksItsRange) {
    Vector3 v(1, 2, 3);
    // Writing through the index must change the vector itself, not a copy.
    v[1] = 7;
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[2], 3);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    // The upper limit depends on the type: 2 is valid for Vector3 but not for Vector2.
    EXPECT_THROW(Vector2()[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
    EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4);
}

TEST(Vector, ConversionsDropOrAddComponents) {
    // Initialising with = compiles only while these conversions stay implicit.
    const Vector2 flat = Vector3(1, 2, 3);
    EXPECT_EQ(flat, Vector2(1, 2));
    const Vector3 raised = Vector2(4, 5);
    EXPECT_EQ(raised, Vector3(4, 5, 0));
    const Vector4 point(Vector3(1, 2, 3), 1.0f);
    EXPECT_EQ(point, Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector3(point), Vector3(1, 2, 3));
    // Without a second argument w is 0, so a translation would not move it; a point needs an
    // explicit 1.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
}

}  // namespace
