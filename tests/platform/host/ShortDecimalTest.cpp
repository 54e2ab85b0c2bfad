/*
 * Holds ParseShortDecimal against strtod. A fixed table settles which texts it takes and which it
 * refuses, and seeded random decimals widen the range of values. Both tests pass each text to one
 * helper that compares value and end position. The helper accepts a refusal silently, so the tests
 * check separately what was taken: the table text by text, the random run by a minimum count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/host/web/ShortDecimal.h"

namespace {

using platform::ParseShortDecimal;

// Whatever the fast path takes must read as the C library reads it: the same bits and the
// same end.
void ExpectAsStrtod(const std::string& text) {
    double value = 0.0;
    const char* end = nullptr;
    // A refusal leaves nothing to compare; the value and end are read only after success.
    if (!ParseShortDecimal(text.c_str(), value, end)) return;
    char* libraryEnd = nullptr;
    const double library = std::strtod(text.c_str(), &libraryEnd);
    EXPECT_EQ(end - text.c_str(), libraryEnd - text.c_str()) << text;
    // Comparing bytes tells -0 from 0, which == would treat as equal.
    EXPECT_EQ(std::memcmp(&value, &library, sizeof value), 0)
        << text << ": " << value << " against " << library;
}

TEST(ShortDecimalTest, ReadsWhatItTakesAsTheLibraryDoes) {
    struct Case {
        const char* text;
        bool taken;
    };
    // The limits show in neighbouring rows: 9007199254740992 is 2^53 and exact in a double, while
    // the next integer is not; 1e22 is the largest power of ten a double holds exactly. Taken
    // texts may have a tail: "12,5" ends after 12, and "1e+" after 1.
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"+1", true},
        {"1.", true},
        {".5", true},
        {"-.25e1", true},
        {"0.016666667", true},
        {"3.14159", true},
        {"1e22", true},
        {"1e-22", true},
        {"9007199254740992", true},
        {"0.000000000000000000001", true},
        {"0e99999", true},
        {"12,5", true},
        {"1e", true},
        {"1e+", true},
        {"2.5E-3}", true},
        {"00012.500", true},
        // Left to the library: more than the fast path holds exactly, or not a plain decimal.
        {"9007199254740993", false},
        {"1e23", false},
        {"1e-23", false},
        {"0.30000001192092896", false},
        {"12345678901234567890", false},
        {"1e400", false},
        {"0x1p3", false},
        {"inf", false},
        {"nan", false},
        {" 1", false},
        {".", false},
        {"-", false},
        {"", false},
        {"e5", false},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        const char* end = nullptr;
        EXPECT_EQ(ParseShortDecimal(c.text, value, end), c.taken) << c.text;
        ExpectAsStrtod(c.text);
    }
}

TEST(ShortDecimalTest, RandomDecimalsReadAsTheLibraryDoes) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digitCount(1, 18), digit(0, 9), power(-30, 30);
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = (random() & 1) ? "-" : "";
        const int n = digitCount(random);
        // The point may fall before any digit or after the last. Since k stops at n - 1, a value
        // of n gives a text with no point at all.
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int k = 0; k < n; ++k) {
            if (k == point) text += '.';
            text += char('0' + digit(random));
        }
        if (random() % 3 == 0) text.append("e").append(std::to_string(power(random)));
        double value = 0.0;
        const char* end = nullptr;
        taken += ParseShortDecimal(text.c_str(), value, end);
        ExpectAsStrtod(text);
    }
    // Most of them are short enough for the fast path.
    EXPECT_GT(taken, 10000);
}

}  // namespace
