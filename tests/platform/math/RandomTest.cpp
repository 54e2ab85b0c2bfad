/*
 * Checks the random draws for range, coverage, evenness and repeatability, along with the two
 * helpers that turn raw bits into a float and blend between two ends. The generator keeps its
 * state between calls, so each test that draws starts by seeding it. That makes the statistical
 * limits repeatable: a given sequence either meets them or does not. Loops use ASSERT so that one
 * bad draw does not flood the log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "MathPrint.h"

namespace {

using namespace platform;

constexpr int kDraws = 100000;

// Dropping the low 8 bits leaves 24, which a float holds exactly. 0x100 is thus the smallest input
// above 0, and 0xFFFFFEFF falls one step short of 1.
TEST(Random, RawBitsMapOntoTheClosedUnitInterval) {
    EXPECT_EQ(random_detail::UnitFloatFromBits(0u), 0.0f);
    EXPECT_EQ(random_detail::UnitFloatFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(random_detail::UnitFloatFromBits(0x000000FFu), 0.0f);  // low bits are dropped
    EXPECT_GT(random_detail::UnitFloatFromBits(0x00000100u), 0.0f);
    EXPECT_LT(random_detail::UnitFloatFromBits(0xFFFFFEFFu), 1.0f);
}

// Rounding in a + (b - a) * t can miss b by a little at t = 1, so both ends are compared exactly.
// The pairs include a descending range and an empty one.
TEST(Random, InclusiveLerpHitsBothEndsExactly) {
    const struct {
        float a, b;
    } cases[] = {{0.1f, 0.7f}, {-3.3f, 9.1f}, {5, -5}, {1e-3f, 1e4f}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        EXPECT_EQ(random_detail::LerpInclusive(c.a, c.b, 0.0f), c.a);
        EXPECT_EQ(random_detail::LerpInclusive(c.a, c.b, 1.0f), c.b);
        const float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        for (uint32_t bits = 0; bits < 0xFFFFFF00u; bits += 0x00FFF0F1u) {
            const float v =
                random_detail::LerpInclusive(c.a, c.b, random_detail::UnitFloatFromBits(bits));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, ValueStaysInsideAndCoversTheInterval) {
    Random::Seed(1);
    double sum = 0;
    // The starting values are reversed on purpose, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    // The mean of 100000 even draws strays by about 0.001, well inside the limit of 0.01.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1 - 1e-3f);
}

TEST(Random, FloatRangeIncludesBothEndsInEitherOrder) {
    Random::Seed(2);
    const struct { float a, b; } cases[] = {{-0.1125f, 0.1125f}, {0, 1}, {10, -10}, {3.5f, 3.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        const float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        for (int i = 0; i < kDraws / 4; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
}

// The first argument is included and the second is not, whichever is larger: (10, 0) yields 1 to
// 10. Equal ends return that value.
TEST(Random, IntRangeExcludesTheUpperEnd) {
    Random::Seed(3);
    const struct {
        int a, b, lo, hi;  // every value in [lo, hi] must appear, nothing else
    } cases[] = {
        {0, 10, 0, 9}, {1, 5, 1, 4}, {-3, 2, -3, 1}, {0, 1, 0, 0}, {10, 0, 1, 10}, {7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        std::map<int, int> seen;
        for (int i = 0; i < kDraws / 4; ++i)
            ++seen[Random::Range(c.a, c.b)];
        // The map is sorted, so its first and last keys are the smallest and largest draws. With
        // both ends right, the matching size proves that no value between them was missed.
        EXPECT_EQ(seen.begin()->first, c.lo);
        EXPECT_EQ(seen.rbegin()->first, c.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
    }
}

TEST(Random, IntRangeIsUniform) {
    Random::Seed(4);
    std::vector<int> counts(10, 0);
    for (int i = 0; i < kDraws; ++i)
        ++counts[Random::Range(0, 10)];
    // Each bucket expects 10000 hits and may be off by 500, about five times the usual spread of
    // 95.
    for (int n : counts)
        EXPECT_NEAR(n, kDraws / 10, kDraws / 10 * 0.05);
}

// The width INT_MAX - INT_MIN is 4294967295, which does not fit an int. The reversed call checks
// that INT_MIN is then the excluded end.
TEST(Random, IntRangeSpanningAllIntsDoesNotOverflow) {
    Random::Seed(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_GT(Random::Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(Random, SeedMakesTheSequenceRepeat) {
    // Mixing floats, an int and a sphere point shows that these kinds of draw repeat together from
    // one seed.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Random::Value());
        v.push_back(static_cast<float>(Random::Range(0, 1000)));
        v.push_back(Random::OnUnitSphere().x);
        return v;
    };
    Random::Seed(42);
    const std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, GeometricSamplesLieWhereTheySay) {
    Random::Seed(6);
    Vector3 sphereMean, insideMean;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 in = Random::InsideUnitSphere();
        ASSERT_LE(in.SqrMagnitude(), 1.0f);
        const Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        const Vector2 disc = Random::InsideUnitCircle();
        ASSERT_LE(disc.SqrMagnitude(), 1.0f);
        const Quaternion q = Random::Rotation();
        ASSERT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        sphereMean += on;
        insideMean += in;
    }
    // Without a favoured direction the samples cancel out: the mean of 20000 unit vectors has a
    // length of about 0.007.
    EXPECT_LT((sphereMean / 20000.0f).Magnitude(), 0.02f);
    EXPECT_LT((insideMean / 20000.0f).Magnitude(), 0.02f);
}

TEST(Random, ColorHsvStaysInItsRanges) {
    Random::Seed(8);
    EXPECT_EQ(Random::ColorHSV(0.5f, 0.5f, 1, 1, 1, 1), Color::Cyan());
    for (int i = 0; i < 1000; ++i) {
        const Color c = Random::ColorHSV(0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.8f, 0.3f, 0.4f);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        // Hue, saturation and value pass through RGB and back, so they need a little slack. Alpha
        // is not converted and is held to its exact range.
        ASSERT_GE(h, 0.1f - 1e-5f);
        ASSERT_LE(h, 0.2f + 1e-5f);
        ASSERT_GE(s, 0.5f - 1e-5f);
        ASSERT_LE(s, 0.6f + 1e-5f);
        ASSERT_GE(v, 0.7f - 1e-5f);
        ASSERT_LE(v, 0.8f + 1e-5f);
        ASSERT_GE(c.a, 0.3f);
        ASSERT_LE(c.a, 0.4f);
    }
    EXPECT_EQ(Random::ColorHSV().a, 1.0f);
}

}  // namespace
