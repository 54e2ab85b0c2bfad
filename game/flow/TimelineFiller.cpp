/*
 * Lists a filler's three fields for reflection, under the same names as in C++; the matching
 * itself is done by TimelineConnector.
 */
#include "game/flow/TimelineFiller.h"

#include "platform/core/TypeBuilder.h"

void Korvane::TimelineFiller::Reflect(platform::Reflector<TimelineFiller>& r) {
    r.Field("name", &TimelineFiller::name)
        .Field("boundObject", &TimelineFiller::boundObject)
        .Field("virtualCamera", &TimelineFiller::virtualCamera);
}

PLATFORM_REGISTER_TYPE(Korvane::TimelineFiller)
