/*
 * Publishes the track's four data fields to the reflection system, each under a string name with a
 * short description, and registers the struct together with its two enums. It holds no playback
 * logic.
 */
#include "platform/anim/TimelineTrack.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineTrack::Reflect(Reflector<TimelineTrack>& r) {
    r.Field("name", &TimelineTrack::name, "stream name of the track's output; need not be unique")
        .Field("kind", &TimelineTrack::kind, "what the track drives")
        .Field("clips", &TimelineTrack::clips, "its clips, in time order")
        .Field("postPlayback", &TimelineTrack::postPlayback, "activation tracks only");
}

// Names and enumerators are listed by hand here, so renaming a member leaves its registered name
// unchanged, and a new Kind or PostPlayback value needs its own entry.
PLATFORM_REGISTER_TYPE(platform::TimelineTrack)
PLATFORM_REGISTER_ENUM(platform::TimelineTrack::Kind,
                       {"Animation", platform::TimelineTrack::Kind::Animation},
                       {"Activation", platform::TimelineTrack::Kind::Activation},
                       {"VirtualCamera", platform::TimelineTrack::Kind::VirtualCamera})
PLATFORM_REGISTER_ENUM(platform::TimelineTrack::PostPlayback,
                       {"LeaveAsIs", platform::TimelineTrack::PostPlayback::LeaveAsIs},
                       {"Active", platform::TimelineTrack::PostPlayback::Active},
                       {"Inactive", platform::TimelineTrack::PostPlayback::Inactive},
                       {"Revert", platform::TimelineTrack::PostPlayback::Revert})
