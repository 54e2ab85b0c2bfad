/*
 * Describes the link between a track and its target to the reflection system and registers its
 * type; the track is an index, so reordering tracks changes what a binding means.
 */
#include "platform/anim/TimelineBinding.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineBinding::Reflect(Reflector<TimelineBinding>& r) {
    r.Field("track", &TimelineBinding::track, "index of the track in the timeline")
        .Field("target", &TimelineBinding::target,
               "A component of the track's output type, or a scene object that carries one");
}

PLATFORM_REGISTER_TYPE(platform::TimelineBinding)
