#include "game/flow/events/EventObject.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void EventObject::Reflect(platform::Reflector<EventObject>& r) {
    r.Field("name", &EventObject::name).Field("action", &EventObject::action);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::EventObject)
