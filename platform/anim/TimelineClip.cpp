/*
 * Lists the clip's timing, animation and shot fields for reflection and registers the type; End()
 * is derived from start and duration, so it is not among them.
 */
#include "platform/anim/TimelineClip.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineClip::Reflect(Reflector<TimelineClip>& r) {
    r.Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("trigger", &TimelineClip::trigger)
        .Field("state", &TimelineClip::state)
        .Field("camera", &TimelineClip::camera)
        .Field("blendIn", &TimelineClip::blendIn);
}

PLATFORM_REGISTER_TYPE(platform::TimelineClip)
