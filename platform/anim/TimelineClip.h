#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A stretch of time on a timeline track. What it does depends on the track: an animation
/// clip sets a trigger and/or plays a state of the bound animator when the playhead reaches
/// its start; an activation clip keeps the bound object active while the playhead is inside
/// it; a shot clip makes the bound camera brain follow the virtual camera that the exposed
/// reference `camera` names while the playhead is inside it.
struct TimelineClip {
    PLATFORM_STRUCT(TimelineClip)
    /// Seconds from the start of the timeline.
    float start = 0.0f;
    /// Seconds it lasts.
    float duration = 1.0f;
    /// Animation clips: trigger set on the animator at the start; empty: none.
    std::string trigger;
    /// Animation clips: state the animator plays from the start; empty: none.
    std::string state;
    /// Shot clips: name of the exposed reference that gives the virtual camera.
    std::string camera;
    /// Shot clips: seconds of the blend into this shot; negative: the brain's default.
    float blendIn = -1.0f;

    float End() const { return start + duration; }
};

}  // namespace platform
