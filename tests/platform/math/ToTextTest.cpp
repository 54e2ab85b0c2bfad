/*
 * Pins down the exact text made from numbers and math values, both by calling ToText and through
 * the printer gtest uses for failure messages. Any change to separators, labels or number format
 * shows up here as a different string.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/ToText.h"
#include "platform/math/Vector4.h"

namespace {

using namespace platform;

// Messages quote the value a designer typed, so the text must read back exactly and carry
// no padding such as "0.100000".
TEST(ToText, NumbersAreTheShortestTextThatReadsBack) {
    const float inf = std::numeric_limits<float>::infinity();
    // The float nearest 0.1 is really about 0.1000000015. "0.1" is enough because it parses back
    // to the same float.
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(-2.0f), "-2");
    EXPECT_EQ(ToText(0.0f), "0");
    EXPECT_EQ(ToText(1e20f), "1e+20");
    EXPECT_EQ(ToText(inf), "inf");
    EXPECT_EQ(ToText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(ToText(86400.0), "86400");
    // This double lies just above 0.6, and all sixteen digits are needed to tell it apart.
    EXPECT_EQ(ToText(0.6000000000000002), "0.6000000000000002");
    EXPECT_EQ(std::stof(ToText(3.14159274f)), 3.14159274f);
    EXPECT_EQ(ToText(Vector2{1.5f, -inf}), "(1.5, -inf)");
    EXPECT_EQ(ToText(Vector3{1.0f, 0.25f, -3.0f}), "(1, 0.25, -3)");
}

// A failed EXPECT_EQ on a math value shows the numbers, not the object's bytes.
TEST(ToText, TestFailuresPrintMathValues) {
    Matrix4x4 m = Matrix4x4::Identity();
    // Row 0, column 3: it must print at the end of the first row, although storage runs by
    // columns.
    m(0, 3) = 5.0f;
    // Bounds is built from a centre and a full size, here (2, 2, 4), but prints half of that as
    // extents.
    const struct {
        std::string printed, expected;
    } rows[] = {
        {::testing::PrintToString(Vector2{0.5f, 2.0f}), "(0.5, 2)"},
        {::testing::PrintToString(Vector3{1.0f, 0.25f, -3.0f}), "(1, 0.25, -3)"},
        {::testing::PrintToString(Vector4{1.0f, 2.0f, 3.0f, 0.1f}), "(1, 2, 3, 0.1)"},
        {::testing::PrintToString(Quaternion::Identity()), "(0, 0, 0, 1)"},
        {::testing::PrintToString(Color{1.0f, 0.5f, 0.0f, 1.0f}), "RGBA(1, 0.5, 0, 1)"},
        {::testing::PrintToString(Rect{1.0f, 2.0f, 30.0f, 40.0f}),
         "Rect(x 1, y 2, width 30, height 40)"},
        {::testing::PrintToString(Bounds{{0, 1, 0}, {2, 2, 4}}),
         "Bounds(center (0, 1, 0), extents (1, 1, 2))"},
        {::testing::PrintToString(m), "[1 0 0 5; 0 1 0 0; 0 0 1 0; 0 0 0 1]"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.printed, row.expected);
}

}  // namespace
