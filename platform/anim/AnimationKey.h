#pragma once

#include "platform/core/Reflection.h"

namespace platform {

/// One key of an animation curve: the value at a time (seconds from the clip's start).
struct AnimationKey {
    PLATFORM_STRUCT(AnimationKey)
    /// Seconds from the start of the clip.
    float time = 0.0f;
    /// Value at that time; values between keys are interpolated linearly.
    float value = 0.0f;
};

}  // namespace platform
