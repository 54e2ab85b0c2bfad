#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A test of one float, bool or int parameter that a transition needs to hold.
struct AnimatorCondition {
    PLATFORM_STRUCT(AnimatorCondition)
    /// The test made of the parameter.
    enum class Mode : int32_t {
        /// Bool parameter is true.
        IsTrue,
        /// Bool parameter is false.
        IsFalse,
        /// Float or int parameter above the threshold.
        Greater,
        /// Float or int parameter below the threshold.
        Less,
        /// Int parameter equal to the threshold.
        Equals,
    };

    /// Name of a float, bool or int parameter.
    std::string parameter;
    /// The test made.
    Mode mode = Mode::IsTrue;
    /// Compared with for Greater, Less and Equals.
    float threshold = 0.0f;
};

}  // namespace platform
