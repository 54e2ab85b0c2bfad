/*
 * Gives the maths tests readable failure output and tolerance-based comparisons. GoogleTest finds
 * PrintTo by argument-dependent lookup, so the overloads must stay in the namespace of the types
 * they print. Everything is inline because several test sources include this header.
 */
#pragma once

#include <cmath>
#include <ostream>

#include "platform/math/MathTypes.h"

// Readable failure messages for the maths types.
namespace platform {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
// Prints by row through m(r, c), whereas the m array holds the elements column by column.
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    for (int r = 0; r < 4; ++r) {
        *os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c)
            *os << m(r, c) << (c < 3 ? ", " : "");
        *os << (r == 3 ? "]" : ";");
    }
}

}  // namespace platform

namespace mathtest {

// Angle between two rotations in degrees, computed in double so it can see below the
// equality threshold of Quaternion.
inline double RotationGapDeg(const platform::Quaternion& a, const platform::Quaternion& b) {
    // Dividing by both lengths means the inputs need not be normalised, but neither may be all
    // zeros.
    const double na =
        std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
    const double nb =
        std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
    double d =
        (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w) / (na * nb);
    // A quaternion and its negation are the same rotation, so the sign is dropped and the gap
    // stays within 0 to 180 degrees.
    d = std::fabs(d);
    // Rounding can push the quotient just above 1, where acos would return NaN.
    if (d > 1.0) d = 1.0;
    // The dot product is the cosine of half the angle, hence the doubling.
    return 2.0 * std::acos(d) * 57.29577951308232;
}

// The tolerance applies to each component separately and includes its limit, so 0 asks for exact
// equality.
inline bool Near(const platform::Vector3& a, const platform::Vector3& b, float tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}

inline bool Near(const platform::Matrix4x4& a, const platform::Matrix4x4& b, float tol) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol) return false;
    return true;
}

}  // namespace mathtest
