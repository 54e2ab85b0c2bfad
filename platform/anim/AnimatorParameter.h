#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A named parameter of an animator controller, with its starting value.
struct AnimatorParameter {
    PLATFORM_STRUCT(AnimatorParameter)
    /// What kind of value it holds.
    enum class Kind : int32_t { Trigger, Float, Bool, Int };

    /// Unique within the controller.
    std::string name;
    /// What kind of value it holds.
    Kind kind = Kind::Trigger;
    /// Starting value of a float parameter.
    float defaultFloat = 0.0f;
    /// Starting value of a bool parameter.
    bool defaultBool = false;
    /// Starting value of an int parameter.
    int32_t defaultInt = 0;
};

}  // namespace platform
