#include "platform/host/web/ShortDecimal.h"

#include <cstdint>

namespace platform {
namespace {

// Every power of ten up to 10^22 is a double exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxPower = 22;
constexpr uint64_t kMaxExact = uint64_t(1) << 53;
// More digits than this could overflow the integer, so such numbers are not ours.
constexpr int kMaxDigits = 19;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool ParseShortDecimal(const char* text, double& value, const char*& end) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Hexadecimal numbers start like a zero.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return false;
    uint64_t digits = 0;
    int counted = 0;
    int exponent = 0;
    bool any = false;
    for (; IsDigit(*p); ++p) {
        any = true;
        if (digits == 0 && *p == '0') continue;
        if (++counted > kMaxDigits) return false;
        digits = digits * 10 + uint64_t(*p - '0');
    }
    if (*p == '.') {
        const char* fraction = p + 1;
        for (; IsDigit(*fraction); ++fraction) {
            any = true;
            --exponent;
            if (digits == 0 && *fraction == '0') continue;
            if (++counted > kMaxDigits) return false;
            digits = digits * 10 + uint64_t(*fraction - '0');
        }
        // A point with no digit on either side is no number.
        if (any) p = fraction;
    }
    if (!any) return false;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        const bool down = *e == '-';
        if (*e == '-' || *e == '+') ++e;
        // Without a digit the 'e' is not part of the number.
        if (IsDigit(*e)) {
            int power = 0;
            for (; IsDigit(*e); ++e)
                if (power < 10000) power = power * 10 + (*e - '0');
            exponent += down ? -power : power;
            p = e;
        }
    }
    double v = 0.0;
    if (digits != 0) {
        if (digits > kMaxExact || exponent < -kMaxPower || exponent > kMaxPower) return false;
        v = double(digits);
        v = exponent < 0 ? v / kPowersOfTen[-exponent] : v * kPowersOfTen[exponent];
    }
    value = negative ? -v : v;
    end = p;
    return true;
}

}  // namespace platform
