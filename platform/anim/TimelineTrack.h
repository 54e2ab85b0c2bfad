#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/TimelineClip.h"
#include "platform/core/Reflection.h"

namespace platform {

/// One track of a timeline: a name (its output's stream name), a kind and its clips.
struct TimelineTrack {
    PLATFORM_STRUCT(TimelineTrack)
    enum class Kind : int32_t {
        /// Drives an Animator (triggers and states at clip starts).
        Animation,
        /// Switches a scene object on inside its clips and off outside them.
        Activation,
        /// Shots: drives a CameraBrain with the virtual camera of the current clip.
        VirtualCamera,
    };
    /// What an activation track leaves when the timeline stops.
    enum class PostPlayback : int32_t { LeaveAsIs, Active, Inactive, Revert };

    std::string name;
    Kind kind = Kind::Animation;
    std::vector<TimelineClip> clips;
    /// Activation tracks only.
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
};

}  // namespace platform
