/*
 * Registers the fields of a timeline role with reflection, so that roles can be described as data;
 * the matching itself is done by TimelineConnector, which reads these values in its OnStart.
 */
#include "game/flow/TimelineFiller.h"

#include "platform/core/TypeBuilder.h"

void Korvane::TimelineFiller::Reflect(platform::Reflector<TimelineFiller>& r) {
    r.Field("name", &TimelineFiller::name,
            "role name, matched exactly against the timeline's track names")
        .Field("boundObject", &TimelineFiller::boundObject,
               "the object providing the component a matching track drives")
        .Field("virtualCamera", &TimelineFiller::virtualCamera,
               "the camera given to every shot of a matching virtual-camera track");
}

PLATFORM_REGISTER_TYPE(Korvane::TimelineFiller)
