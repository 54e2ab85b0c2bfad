/*
 * Describes a timeline track to the reflection system, so its data can be reached by string names.
 * The field list and the enum tables work together: a field such as `kind` holds an enum whose
 * values are named by its own table.
 */
#include "platform/anim/TimelineTrack.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineTrack::Reflect(Reflector<TimelineTrack>& r) {
    // Each string is the field's reflected name, independent of the C++ identifier, so renaming a
    // member does not change it.
    r.Field("name", &TimelineTrack::name)
        .Field("kind", &TimelineTrack::kind)
        .Field("clips", &TimelineTrack::clips)
        .Field("postPlayback", &TimelineTrack::postPlayback);
}

// A new enumerator needs its own entry in these tables to have a name.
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
