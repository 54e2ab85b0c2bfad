/*
 * Fixes the numeric behaviour of the scalar helpers: clamping, interpolation, wrapping, angles,
 * tolerance and damped motion. Most tests walk through a table of inputs with hand-computed
 * results, chosen for negative input, reversed or equal ends and parameters outside 0 to 1. The
 * damping tests differ in that they call the function repeatedly and feed its value and velocity
 * back in, as a frame loop would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/MathFunctions.h"

namespace {

using namespace platform;

TEST(Math, AngleConversionFactorsAreTheAgreedOnes) {
    // EXPECT_EQ on floats is exact, so even a change in the last digit of a factor fails here.
    EXPECT_EQ(Math::kDeg2Rad, 0.017453292f);
    EXPECT_EQ(Math::kRad2Deg, 57.29578f);
}

TEST(Math, ClampKeepsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a clamp made of two range checks lets it through;
    // rewriting it with min and max could turn NaN into a bound.
    EXPECT_TRUE(std::isnan(Math::Clamp01(nan)));
    EXPECT_TRUE(std::isnan(Math::Lerp(0.0f, 1.0f, nan)));
    EXPECT_EQ(Math::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Math::Clamp(-7, 0, 5), 0);
}

struct LerpCase {
    float a, b, t, clamped, unclamped;
};

TEST(Math, LerpClampsItsParameter) {
    // For 5 to -5 at 1.5 the free form gives 5 - 10 * 1.5 = -10, while the clamped one stops at
    // -5.
    const LerpCase cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, -1, 0, -10},    {0, 10, 2, 10, 20},
        {5, -5, 0.5f, 0, 0},        {5, -5, 1.5f, -5, -10}, {3, 3, 9, 3, 3},
    };
    for (const LerpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(Math::Lerp(c.a, c.b, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Math::LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
}

TEST(Math, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Math::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(10, 20, 30), 1.0f);
    // Reversed ends work as well: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Math::InverseLerp(20, 10, 12), 0.8f);
    // Equal ends would divide zero by zero; the agreed answer is 0.
    EXPECT_EQ(Math::InverseLerp(4, 4, 4), 0.0f);
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

TEST(Math, RepeatAndPingPongWrapBothSigns) {
    // With length 2, -0.5 repeats to 1.5. PingPong has a period of twice the length: -0.5 becomes
    // 3.5 within 4, and 2 - |3.5 - 2| = 0.5.
    const WrapCase cases[] = {
        {0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f},
        {4, 2, 0, 0},          {3, 2, 1, 1},          {-3, 2, 1, 1},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        EXPECT_NEAR(Math::Repeat(c.t, c.length), c.repeat, 1e-6f);
        EXPECT_NEAR(Math::PingPong(c.t, c.length), c.pingPong, 1e-6f);
    }
}

struct AngleCase {
    float current, target, delta;
};

TEST(Math, DeltaAngleTakesTheShortWay) {
    // Results lie above -180 and up to 180, so an exact half turn comes out positive: 90 to -90
    // differs by -180, which wraps to 180.
    const AngleCase cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
        {0, 180, 180}, {720, 30, 30}, {-30, 330, 0}, {90, -90, 180},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Math::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    // The result is not wrapped back below 360: 350 plus half of the 20 degree gap is 360. In the
    // next line the parameter is clamped to 1, giving 370.
    EXPECT_NEAR(Math::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Math::LerpAngle(350, 10, 3.0f), 370.0f, 1e-4f);
}

TEST(Math, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Math::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Math::MoveTowards(0, 10, 30), 10);
    EXPECT_EQ(Math::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Math::MoveTowards(5, 5, 1), 5);
}

TEST(Math, SignCountsZeroAsPositive) {
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Math::Sign(3.0f), 1.0f);
}

TEST(Math, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.0001f));
    // A gap of 0.5 passes at a million although 0.0001 fails at 1, because the tolerance grows
    // with the values. Near zero a small absolute limit takes over, somewhere between 1e-7 and
    // 1e-5.
    EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Math::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Math::Approximately(0.0f, 1e-5f));
}

TEST(Math, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(Math::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Math::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Math::SmoothStep(0, 10, -1), 0.0f);
    EXPECT_FLOAT_EQ(Math::SmoothStep(0, 10, 2), 10.0f);
}

TEST(Math, SmoothDampArrivesWithoutOvershootAndRespectsMaxSpeed) {
    // SmoothDamp updates velocity through its reference, so the same variable must be passed on
    // every step and cleared before an unrelated motion, as is done further down.
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 300; ++i) {
        value = Math::SmoothDamp(value, 10.0f, velocity, 0.3f, Math::kInfinity, 0.02f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    value = 0.0f;
    velocity = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float next = Math::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 0.02f);
        // At most 5 units per second for 0.02 seconds allows 0.1 per step, plus a little for
        // rounding.
        EXPECT_LE(next - value, 5.0f * 0.02f + 1e-5f);
        value = next;
    }
}

TEST(Math, SmoothDampWithoutElapsedTimeChangesNothing) {
    // A velocity worked out as distance over time would divide by zero here, so both value and
    // velocity must come back as they went in.
    float velocity = 3.0f;
    EXPECT_EQ(Math::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, Math::kInfinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

}  // namespace
