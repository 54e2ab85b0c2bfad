#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A call of a component method by name at a time of a clip. The receivers are the
/// components of the animator's own object: the first one of type `component` when it is
/// set, otherwise every component that has a reflected method `function`. A method that
/// takes an argument gets the parameter of its kind.
struct AnimationEvent {
    PLATFORM_STRUCT(AnimationEvent)
    /// Seconds from the start of the clip.
    float time = 0.0f;
    /// Name of the reflected method to call.
    std::string function;
    /// Registered type name of the receiving component; empty: every component with the method.
    std::string component;
    /// Argument for methods taking an int.
    int32_t intParameter = 0;
    /// Argument for methods taking a float.
    float floatParameter = 0.0f;
    /// Argument for methods taking a string.
    std::string stringParameter;
    /// Argument for methods taking a bool.
    bool boolParameter = false;
};

}  // namespace platform
