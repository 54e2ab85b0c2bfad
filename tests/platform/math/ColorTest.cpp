/*
 * Checks Color: conversion between HSV and RGB in both directions, tolerant equality, named
 * colours, arithmetic, indexing and interpolation. Comparing whole colours goes through Color's
 * own tolerant operator, while the conversion tests compare single channels with a tolerance of
 * their own. Arithmetic and unclamped interpolation may leave the 0 to 1 range, and the tests rely
 * on that.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathPrint.h"

namespace {

using namespace platform;

TEST(Color, HsvToRgb) {
    // Hue is a fraction of a full turn. For (0.25, 0.5, 0.8), hue times six is 1.5, halfway from
    // yellow to green: green is the value 0.8, blue is 0.8 * (1 - 0.5) = 0.4 and red lies midway
    // at 0.6. Hue 1.25 wraps round to the same colour.
    const struct {
        float h, s, v;
        Color rgb;
    } cases[] = {
        {0, 1, 1, Color::Red()},
        {1.0f / 6, 1, 1, Color::Yellow()},
        {1.0f / 3, 1, 1, Color::Green()},
        {0.5f, 1, 1, Color::Cyan()},
        {2.0f / 3, 1, 1, Color::Blue()},
        {5.0f / 6, 1, 1, Color::Magenta()},
        {1, 1, 1, Color::Red()},
        {0.3f, 0, 0.5f, Color::Gray()},
        {0.7f, 0.8f, 0, Color::Black()},
        {0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f}},
        {0.9f, 0.25f, 1, {1, 0.75f, 0.9f}},
        {1.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << ", " << c.s << ", " << c.v);
        const Color got = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(got.a, 1.0f);
    }
}

TEST(Color, RgbToHsvInvertsHsvToRgb) {
    // Hue stays below 1 because hue 1 is the same red as hue 0 and could not be recovered.
    // Saturation and value stay above 0, since grey and black carry no hue.
    const struct {
        float h, s, v;
    } cases[] = {{0, 1, 1},       {0.1f, 0.5f, 0.9f}, {0.4f, 0.2f, 0.3f},
                 {0.6f, 1, 0.5f}, {0.95f, 0.7f, 1},   {0.75f, 0.01f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << ", " << c.s << ", " << c.v);
        // Starting at -1 makes an output that was never written fail the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(Color::HSVToRGB(c.h, c.s, c.v), h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(Color::Gray(), h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.5f);
    Color::RGBToHSV(Color::Black(), h, s, v);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(Color, EqualityUsesTheSumOfSquaredDifferences) {
    const Color base(0.2f, 0.4f, 0.6f, 1.0f);
    // The limit applies to the sum over four channels: 4e-6 in each gives 6.4e-11 and passes, 6e-6
    // gives 1.44e-10 and fails.
    const struct {
        Color offset;
        bool equal;
    } cases[] = {
        {{0.9e-5f, 0, 0, 0}, true},
        {{0, 1.1e-5f, 0, 0}, false},
        {{0, 0, 0, 0.9e-5f}, true},
        {{0, 0, 0, 1.1e-5f}, false},  // alpha counts too
        {{4e-6f, 4e-6f, 4e-6f, 4e-6f}, true},
        {{6e-6f, 6e-6f, 6e-6f, 6e-6f}, false},  // each channel alone would pass
    };
    for (const auto& c : cases) {
        const Color zero(0, 0, 0, 0);
        EXPECT_EQ(zero == c.offset, c.equal);
        EXPECT_EQ(zero != c.offset, !c.equal);
    }
    EXPECT_EQ(base, Color(0.2f, 0.4f, 0.6f));
}

TEST(Color, ConstructionNamesAndArithmetic) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color::Grey(), Color::Gray());
    EXPECT_EQ(Color::White() * Color::Red(), Color::Red());
    // Alpha takes part in the arithmetic and nothing is clamped, so two opaque colours add up to
    // alpha 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White() - Color::Blue(), Color(1, 1, 0, 0));
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(0.5f * Color::White(), Color::White() / 2.0f);
    Color c = Color::Black();
    c[0] = 0.25f;
    EXPECT_EQ(c[0], 0.25f);
    EXPECT_EQ(c[3], 1.0f);
    EXPECT_THROW(c[4], std::out_of_range);
}

TEST(Color, LerpClamps) {
    const Color a = Color::Black(), b = Color::White();
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(a, b, -1), a);
    EXPECT_EQ(Color::Lerp(a, b, 2), b);
    // Alpha is 1 at both ends, so it stays 1 however far t overshoots.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 2, 2, 1));
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), 0.25f), Color(0.25f, 0, 0, 0.25f));
}

}  // namespace
