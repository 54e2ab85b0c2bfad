#pragma once

#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Reflection.h"

namespace platform {

/// A state of an animator controller: the clip it plays and how fast.
struct AnimatorState {
    PLATFORM_STRUCT(AnimatorState)
    /// Unique within the controller.
    std::string name;
    /// The clip played while in this state; none: the state animates nothing.
    Ref<AnimationClip> clip;
    /// Playback rate (1 normal, 0 frozen; negative values count as 0).
    float speed = 1.0f;
    /// Optional float parameter: on entry the clip starts at that fraction (0..1) of its length.
    std::string cycleOffsetParameter;
};

}  // namespace platform
