#pragma once

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math/Vector3.h"

namespace crewrun {

/// The level writer's building blocks: scene entries that place an instance of a level
/// piece (a template under templates/level/) and give it this level's values.
using LevelJson = nlohmann::ordered_json;

/// Text from parts; GCC 12's library has no std::format.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}

/// Three decimals keep generated files short and stable across compilers.
double Round3(double v);
LevelJson Vec(const platform::Vector3& v);
/// Heading in degrees about the up axis of a direction on the ground.
float YawOf(const platform::Vector3& forward);
/// A transform entry; rotation and scale only when they are not the identity.
LevelJson Place(const platform::Vector3& position, float yaw = 0.0f,
                platform::Vector3 scale = platform::Vector3::One());

/// An instance of `templates/level/<piece>`; empty parts are left out.
LevelJson Piece(const std::string& piece, const std::string& name = {},
                LevelJson transform = LevelJson::object(), LevelJson overrides = LevelJson::array(),
                LevelJson children = LevelJson::array());
/// An override of the fields of the instance root's component `type`.
LevelJson Set(const char* type, LevelJson fields);
/// A plain object grouping other entries.
LevelJson Group(const std::string& name, LevelJson children,
                LevelJson transform = LevelJson::object());

}  // namespace crewrun
