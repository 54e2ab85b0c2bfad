/*
 * Lists track and target as the reflected fields of TimelineBinding and registers the type.
 */
#include "platform/anim/TimelineBinding.h"

#include "platform/core/TypeBuilder.h"

void platform::TimelineBinding::Reflect(Reflector<TimelineBinding>& r) {
    r.Field("track", &TimelineBinding::track).Field("target", &TimelineBinding::target);
}

PLATFORM_REGISTER_TYPE(platform::TimelineBinding)
