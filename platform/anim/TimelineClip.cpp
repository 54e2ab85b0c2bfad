/*
 * Describes a timeline clip to the reflection system and registers its type. One struct serves all
 * kinds of track, and the track's kind decides which fields count. A shot holds only the name of
 * its camera; the player supplies the object for it.
 */
#include "platform/anim/TimelineClip.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineClip::Reflect(Reflector<TimelineClip>& r) {
    r.Field("start", &TimelineClip::start, "seconds from the start of the timeline", "s")
        .Field("duration", &TimelineClip::duration, "seconds it lasts", "s")
        .Field("trigger", &TimelineClip::trigger,
               "animation clips: trigger set on the animator at the start; empty: none")
        .Field("state", &TimelineClip::state,
               "animation clips: state the animator plays from the start; empty: none")
        .Field("camera", &TimelineClip::camera,
               "shot clips: name of the exposed reference that gives the virtual camera")
        .Field("blendIn", &TimelineClip::blendIn,
               "shot clips: seconds of the blend into this shot; negative: the brain's default",
               "s");
}

PLATFORM_REGISTER_TYPE(platform::TimelineClip)
