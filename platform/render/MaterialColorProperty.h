#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace platform {

/// A named colour of a material ("_Color", "_Tint", "_DeepWater").
struct MaterialColorProperty {
    PLATFORM_STRUCT(MaterialColorProperty)
    /// Property name as shaders spell it.
    std::string name;
    /// The colour.
    Color value = Color::White();
};

}  // namespace platform
