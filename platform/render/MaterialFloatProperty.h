#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A named number of a material ("_Glossiness", "_WaveSpeed").
struct MaterialFloatProperty {
    PLATFORM_STRUCT(MaterialFloatProperty)
    /// Property name as shaders spell it.
    std::string name;
    /// The value.
    float value = 0.0f;
};

}  // namespace platform
