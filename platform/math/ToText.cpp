/*
 * Turns numbers and math types into text, as strings or on a caller's stream. Every number passes
 * through Append, so stream precision and locale do not affect it; the other functions add only
 * brackets, separators and labels. The PrintTo overloads share the types' namespace, which lets
 * GoogleTest find them by argument-dependent lookup.
 */
#include "platform/math/ToText.h"

#include <charconv>
#include <initializer_list>
#include <ostream>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector4.h"

namespace platform {
namespace {

// Appending keeps GCC 12's optimiser from its false overlap warning on prepended literals.
template <class T>
void Append(std::string& out, T value) {
    // Room for the longest shortest-form double, 24 characters as in -2.2250738585072014e-308.
    char buf[32];
    // T keeps floats as float: 0.1f gives 0.1, but widened to double it would give
    // 0.10000000149011612.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so end bounds the text; on error the range is empty and
    // nothing is added.
    out.append(buf, ec == std::errc() ? end : buf);
}

// "(a, b, ...)" of the shortest texts.
std::string List(std::initializer_list<float> values) {
    std::string out = "(";
    for (float v : values) {
        // Size 1 means only the bracket is there, so the first value gets no comma.
        if (out.size() > 1) out.append(", ");
        Append(out, v);
    }
    out.append(")");
    return out;
}

}  // namespace

std::string ToText(float value) {
    std::string out;
    Append(out, value);
    return out;
}

std::string ToText(double value) {
    std::string out;
    Append(out, value);
    return out;
}

std::string ToText(const Vector2& v) {
    std::string out = "(";
    Append(out, v.x);
    out.append(", ");
    Append(out, v.y);
    out.append(")");
    return out;
}

std::string ToText(const Vector3& v) {
    std::string out = "(";
    Append(out, v.x);
    out.append(", ");
    Append(out, v.y);
    out.append(", ");
    Append(out, v.z);
    out.append(")");
    return out;
}

void PrintTo(const Vector2& v, std::ostream* os) {
    *os << ToText(v);
}

void PrintTo(const Vector3& v, std::ostream* os) {
    *os << ToText(v);
}

void PrintTo(const Vector4& v, std::ostream* os) {
    *os << List({v.x, v.y, v.z, v.w});
}

void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << List({q.x, q.y, q.z, q.w});
}

void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA" << List({c.r, c.g, c.b, c.a});
}

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(x " << ToText(r.x) << ", y " << ToText(r.y) << ", width " << ToText(r.width)
        << ", height " << ToText(r.height) << ")";
}

void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "Bounds(center " << ToText(b.center) << ", extents " << ToText(b.extents) << ")";
}

void PrintTo(const Matrix4x4& m, std::ostream* os) {
    *os << "[";
    // Row by row, so the identity prints as [1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1].
    for (int row = 0; row < 4; ++row) {
        if (row) *os << "; ";
        for (int column = 0; column < 4; ++column)
            *os << (column ? " " : "") << ToText(m(row, column));
    }
    *os << "]";
}

}  // namespace platform
