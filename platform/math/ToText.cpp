/*
 * Formats numbers and vectors by appending each component to one string through Append, whose
 * std::to_chars output does not depend on the locale.
 */
#include "platform/math/ToText.h"

#include <charconv>

namespace platform {
namespace {

// Appending keeps GCC 12's optimiser from its false overlap warning on prepended literals.
template <class T>
void Append(std::string& out, T value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // No terminator is written, so end marks the length; on an error the range is empty and
    // nothing is added.
    out.append(buf, ec == std::errc() ? end : buf);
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

}  // namespace platform
