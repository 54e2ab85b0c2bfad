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
    /// What a track drives.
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

    /// Stream name of the track's output; need not be unique.
    std::string name;
    /// What the track drives.
    Kind kind = Kind::Animation;
    /// Its clips, in time order.
    std::vector<TimelineClip> clips;
    /// Activation tracks only.
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
};

}  // namespace platform
