/*
 * Tests Quaternion: building rotations from angles, axes and directions, reading angles back,
 * interpolation, inverses and equality. A rotation can be written as q or as -q and by several
 * sets of Euler angles, so results are mostly judged by what they do to a vector or by the angle
 * between two rotations, not by raw components. Later tests lean on Euler and AngleAxis, whose
 * directions and order the first two tests establish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathPrint.h"

namespace {

using namespace platform;
using mathtest::Near;
using mathtest::RotationGapDeg;

TEST(Quaternion, PositiveAnglesFollowTheLeftHandedFrame) {
    // Positive quarter turns about the three axes have results known by hand, so a flipped sign on
    // any axis shows up here.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(),
                     Vector3::Right(), 1e-6f));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 135, 60}, {90, 10, 80}, {300, -20, 190}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
        // The right factor of a product acts first, so z stands last although it is applied first.
        const Quaternion composed = Quaternion::AngleAxis(a.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(a.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(a.z, Vector3::Forward());
        EXPECT_LT(RotationGapDeg(Quaternion::Euler(a), composed), 1e-3);
        // Also as the order of rotating a vector.
        const Vector3 v(0.3f, -1.2f, 2.0f);
        // The parentheses make this turn the vector three times. Without them the quaternions
        // would be multiplied first and the check would repeat the one above.
        const Vector3 stepwise = Quaternion::AngleAxis(a.y, Vector3::Up()) *
                                 (Quaternion::AngleAxis(a.x, Vector3::Right()) *
                                  (Quaternion::AngleAxis(a.z, Vector3::Forward()) * v));
        EXPECT_TRUE(Near(Quaternion::Euler(a) * v, stepwise, 1e-5f));
    }
}

TEST(Quaternion, EulerAnglesRoundTripIncludingPoles) {
    // Besides ordinary angles, these sit on and just beside the poles at pitch 90 and -90, go
    // round more than once, or lie just below zero, where wrapping must give about 359.999.
    const Vector3 angles[] = {
        {0, 0, 0},         {10, 20, 30},    {-10, -20, -30}, {45, 135, -60},  {89.9f, 10, 20},
        {90, 0, 0},        {90, 30, 40},    {-90, 30, 40},   {270, 10, 0},    {-89.99f, 200, 5},
        {89.999f, 45, 45}, {180, 0, 0},     {0, 180, 0},     {0, 0, 180},     {180, 90, 45},
        {359, 359, 359},   {60, -170, 170}, {0.001f, 0, 0},  {-0.001f, 0, 0}, {720, -720, 1080},
    };
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
        const Quaternion q = Quaternion::Euler(a);
        const Vector3 e = q.EulerAngles();
        // The range is half open, so a full turn has to be reported as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Compares rotations instead of angles, since different triples can mean the same one:
        // (180, 0, 0) reads back as (0, 180, 180).
        EXPECT_LT(RotationGapDeg(Quaternion::Euler(e), q), 1e-3);
        EXPECT_EQ(Quaternion::Euler(e), q);
    }
}

TEST(Quaternion, EulerAnglesAreCanonicalAwayFromPoles) {
    const struct {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 400, 0}, {45, 40, 0}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        // Uses DeltaAngle instead of plain subtraction, because an angle due as 0 may come back
        // just under 360.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Math::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-3f);
    }
    // At a pole the roll folds into the yaw.
    const Vector3 pole = Quaternion::Euler(90, 30, 40).EulerAngles();
    EXPECT_NEAR(pole.x, 90.0f, 1e-3f);
    EXPECT_EQ(pole.z, 0.0f);
}

TEST(Quaternion, EulerAnglesRoundTripForRandomRotations) {
    // The fixed seed makes a failure repeatable, and the index printed with it tells which draw
    // failed.
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Random::Rotation();
        ASSERT_LT(RotationGapDeg(Quaternion::Euler(q.EulerAngles()), q), 1e-3) << i;
    }
}

// Needs a dir that is neither zero nor parallel to up. In line with the hint, the rotated up would
// be perpendicular to it and the test for a positive dot product would fail.
void ExpectLookRotation(const Vector3& dir, const Vector3& up) {
    SCOPED_TRACE(testing::Message() << "dir " << dir.x << ", " << dir.y << ", " << dir.z);
    const Quaternion q = Quaternion::LookRotation(dir, up);
    const Vector3 f = dir.Normalized();
    const Vector3 qUp = q * Vector3::Up();
    EXPECT_TRUE(Near(q * Vector3::Forward(), f, 1e-5f));
    // Catches a result that is not of unit length and would scale what it rotates.
    EXPECT_NEAR((q * Vector3::Right()).Magnitude(), 1.0f, 1e-5f);
    // Up lies in the plane of forward and the up hint, on the hint's side.
    EXPECT_NEAR(Vector3::Dot(qUp, Vector3::Cross(f, up).Normalized()), 0.0f, 1e-5f);
    // The plane check also accepts an upside-down result; this one rejects it.
    EXPECT_GT(Vector3::Dot(qUp, up), 0.0f);
    EXPECT_NEAR(Vector3::Dot(qUp, f), 0.0f, 1e-5f);
}

TEST(Quaternion, LookRotationOfArbitraryDirections) {
    // Two of these are almost vertical, close to the hint, where the cross product with it becomes
    // very short.
    const Vector3 dirs[] = {Vector3::Right(),  Vector3::Left(), Vector3::Back(), {1, 2, 3},
                            {-0.3f, 0.1f, -5}, {0.001f, 1, 0},  {0, -1, 0.01f},  {7, 0, -7}};
    for (const Vector3& d : dirs)
        ExpectLookRotation(d, Vector3::Up());
    // The hint need not be up, nor of unit length.
    ExpectLookRotation({1, 0, 1}, Vector3::Right() * 3.0f);
}

TEST(Quaternion, LookRotationOfTheAxesAndDegenerateInput) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
    // A zero vector gives no direction to face, so the identity comes back.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Left()), Quaternion::Euler(0, 270, 0));
    // Looking straight along the hint still faces the right way.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(),
                     Vector3::Down(), 1e-6f));
    // A sideways hint rolls the rotation about the forward axis, and the length of the direction
    // has no effect.
    EXPECT_TRUE(Near(Quaternion::LookRotation({0, 0, 2}, Vector3::Right()) * Vector3::Up(),
                     Vector3::Right(), 1e-6f));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    const struct {
        Vector3 from, to;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {{0, 0, 5}, {0, 0, -1}},
        {{2, 2, 0}, {1, 1, 0}},
    };
    // Opposite directions can be joined by a half turn about any perpendicular axis, so the test
    // checks where the vector lands and not which quaternion was picked. Lengths are ignored too.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion());
}

TEST(Quaternion, SlerpEndpointsMidpointAndClamping) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, 0), a), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, 1), b), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    // Tells a constant turning speed from a normalised straight-line blend, which would give about
    // 21.6 degrees here instead of 22.5.
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, -1), a), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, b, 3), b), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)),
              1e-3);
    // -b is the same rotation: still the short way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    // Nearly equal rotations take the linear path without blowing up.
    const Quaternion c = Quaternion::Euler(0, 0.01f, 0);
    EXPECT_LT(RotationGapDeg(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 0.005f, 0)), 1e-3);
    // By symmetry the straight-line blend agrees with Slerp at the midpoint, so 45 degrees is
    // expected here as well.
    EXPECT_LT(RotationGapDeg(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    EXPECT_LT(RotationGapDeg(Quaternion::Lerp(a, negB, 2), b), 1e-3);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_LT(RotationGapDeg(Quaternion::RotateTowards(Quaternion(), to, 30),
                             Quaternion::Euler(0, 30, 0)),
              1e-3);
    // Only 90 degrees remain, so a step of 100 stops at the target instead of overshooting.
    EXPECT_LT(RotationGapDeg(Quaternion::RotateTowards(Quaternion(), to, 100), to), 1e-3);
    // There is no angle left to divide the step by, and the result must still be valid.
    EXPECT_LT(RotationGapDeg(Quaternion::RotateTowards(to, to, 5), to), 1e-3);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion qs[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 170, 5),
                             Quaternion::AngleAxis(33, {1, 1, 0})};
    const Vector3 v(1, -2, 0.5f);
    for (const Quaternion& q : qs) {
        EXPECT_LT(RotationGapDeg(q * Quaternion::Inverse(q), Quaternion::Identity()), 1e-3);
        EXPECT_LT(RotationGapDeg(Quaternion::Inverse(q) * q, Quaternion::Identity()), 1e-3);
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    }
    // A quaternion that is not of unit length still has a true inverse.
    const Quaternion scaled(0, 2 * std::sin(0.5f), 0, 2 * std::cos(0.5f));
    const Quaternion product = Quaternion::Inverse(scaled) * scaled;
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
}

TEST(Quaternion, AngleDotAndEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The short way from 10 to 350 passes through 0 and measures 20, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f,
                1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negQ(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(q, negQ);
    EXPECT_EQ(Quaternion::Angle(q, negQ), 0.0f);
    // The dot product falls short of 1 by about 1e-7 for 0.05 degrees and by about 1e-5 for 0.5
    // degrees, so the cut-off lies between them.
    EXPECT_EQ(q, q * Quaternion::Euler(0, 0.05f, 0));  // below the threshold
    EXPECT_NE(q, q * Quaternion::Euler(0, 0.5f, 0));
}

TEST(Quaternion, ToAngleAxisRecoversTheInput) {
    const struct {
        float angle;
        Vector3 axis;
    } cases[] = {{37, {1, 2, 3}}, {90, Vector3::Up()}, {179, {0, 0, -1}}, {0.01f, {1, 0, 0}}};
    // Axes may be given at any non-zero length but come back as unit vectors. At 0.01 degrees the
    // axis has to be recovered from very small components.
    for (const auto& c : cases) {
        float angle = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.Normalized(), 1e-4f));
    }
    // Starts at 5 so that an angle left unwritten is noticed.
    float angle = 5;
    Vector3 axis;
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, RotatesVectorsLikeItsMatrix) {
    const Quaternion q = Quaternion::Euler(25, -70, 110);
    const Vector3 v(0.7f, 1.5f, -3);
    EXPECT_TRUE(Near(q * v, Matrix4x4::Rotate(q).MultiplyVector(v), 1e-5f));
    EXPECT_NEAR((q * v).Magnitude(), v.Magnitude(), 1e-5f);
    Quaternion r = q;
    // Multiplies on the right, so the added yaw acts before q, about q's own up axis.
    r *= Quaternion::Euler(0, 10, 0);
    EXPECT_EQ(r, q * Quaternion::Euler(0, 10, 0));
}

}  // namespace
