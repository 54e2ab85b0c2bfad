/*
 * Exposes an event entry's name and its wired calls to the type system, so that both can be filled
 * in from data.
 */
#include "game/flow/events/EventObject.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void EventObject::Reflect(platform::Reflector<EventObject>& r) {
    r.Field("name", &EventObject::name, "the event's name, matched exactly")
        .Field("action", &EventObject::action, "the calls run when the event is raised");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::EventObject)
