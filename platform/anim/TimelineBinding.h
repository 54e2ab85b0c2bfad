#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"

namespace platform {

/// What one track of a player's timeline drives: a scene object or a component.
struct TimelineBinding {
    PLATFORM_STRUCT(TimelineBinding)
    /// Index of the track in the timeline.
    int32_t track = 0;
    /// A component of the track's output type, or a scene object that carries one.
    Ref<Object> target;
};

}  // namespace platform
