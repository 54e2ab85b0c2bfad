/*
 * Small builders that turn positions, headings and overrides into ordered JSON entries. Numbers
 * pass through Round3 on their way into a transform, and Piece and Group take finished parts by
 * value and move them in, leaving out a transform that is empty.
 */
#include "app/crewrun/LevelPiece.h"

#include <cmath>

namespace crewrun {

using platform::Vector3;

double Round3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // Negative zero equals zero, so this turns it into plain zero: -0.0004 rounds to -0.0 and
    // would otherwise print with a sign.
    return r == 0.0 ? 0.0 : r;
}

LevelJson Vec(const Vector3& v) {
    return LevelJson::array({Round3(v.x), Round3(v.y), Round3(v.z)});
}

float YawOf(const Vector3& forward) {
    // With x as the first argument, +z is 0 degrees and +x is 90.
    return std::atan2(forward.x, forward.z) * 57.29578f;
}

LevelJson Place(const Vector3& position, float yaw, Vector3 scale) {
    LevelJson t = {{"position", Vec(position)}};
    if (std::abs(yaw) > 1e-4f) t["rotation"] = LevelJson::array({0, Round3(yaw), 0});
    if (!(scale == Vector3::One())) t["scale"] = Vec(scale);
    return t;
}

LevelJson Piece(const std::string& piece, const std::string& name, LevelJson transform,
                LevelJson overrides, LevelJson children) {
    LevelJson o = {{"template", "templates/level/" + piece}};
    if (!name.empty()) o["name"] = name;
    if (!transform.empty()) o["transform"] = std::move(transform);
    if (!overrides.empty()) o["overrides"] = std::move(overrides);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

LevelJson Set(const char* type, LevelJson fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

LevelJson Group(const std::string& name, LevelJson children, LevelJson transform) {
    LevelJson o = {{"name", name}};
    if (!transform.empty()) o["transform"] = std::move(transform);
    o["children"] = std::move(children);
    return o;
}

}  // namespace crewrun
