#include <gtest/gtest.h>

#include <limits>

#include "platform/math/ToText.h"

namespace {

using namespace platform;

// Messages quote the value a designer typed, so the text must read back exactly and carry
// no padding such as "0.100000".
TEST(ToText, NumbersAreTheShortestTextThatReadsBack) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(-2.0f), "-2");
    EXPECT_EQ(ToText(0.0f), "0");
    EXPECT_EQ(ToText(1e20f), "1e+20");
    EXPECT_EQ(ToText(inf), "inf");
    EXPECT_EQ(ToText(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(ToText(86400.0), "86400");
    EXPECT_EQ(ToText(0.6000000000000002), "0.6000000000000002");
    EXPECT_EQ(std::stof(ToText(3.14159274f)), 3.14159274f);
    EXPECT_EQ(ToText(Vector2{1.5f, -inf}), "(1.5, -inf)");
    EXPECT_EQ(ToText(Vector3{1.0f, 0.25f, -3.0f}), "(1, 0.25, -3)");
}

}  // namespace
