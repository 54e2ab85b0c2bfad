#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct TimelineTrack;
struct TypeInfo;

/// One output binding of a timeline: what a track drives and under which name.
struct TimelineOutput {
    /// The track's name.
    std::string_view streamName;
    /// Index of the source track in the timeline.
    size_t track = 0;
    /// The source track.
    const TimelineTrack* source = nullptr;
    /// The component type the track drives: Animator, CameraBrain, or Transform for
    /// activation tracks (any scene object).
    const TypeInfo* outputType = nullptr;
};

}  // namespace platform
