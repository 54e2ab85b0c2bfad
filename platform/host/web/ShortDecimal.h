#pragma once

namespace platform {

/// Reads a plain decimal number (sign, digits, point, exponent) when one correctly rounded
/// operation gives it exactly: its digits make an integer of at most 2^53, multiplied or
/// divided by a power of ten of at most 10^22. Sets `value` and `end` (past the last
/// character used, as strtod) and returns true; false for everything else (more digits,
/// larger exponents, hexadecimal, inf, nan, leading space), which the caller leaves to the
/// C library.
bool ParseShortDecimal(const char* text, double& value, const char*& end);

}  // namespace platform
