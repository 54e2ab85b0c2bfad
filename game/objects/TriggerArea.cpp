/*
 * Forwards trigger entry and exit to two wired events, which Activate and Deactivate can also fire
 * directly.
 */
#include "game/objects/TriggerArea.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void TriggerArea::Activate() {
    activate.Invoke();
}

void TriggerArea::Deactivate() {
    deactivate.Invoke();
}

void TriggerArea::OnTriggerEnter(platform::Collider&) {
    // The switch is read on each contact, so turning it off while a collider is inside also
    // suppresses that collider's exit event.
    if (triggerEvent) activate.Invoke();
}

void TriggerArea::OnTriggerExit(platform::Collider&) {
    if (triggerEvent) deactivate.Invoke();
}

void TriggerArea::Reflect(platform::Reflector<TriggerArea>& r) {
    r.Field("triggerEvent", &TriggerArea::triggerEvent)
        .Field("activate", &TriggerArea::activate)
        .Field("deactivate", &TriggerArea::deactivate)
        .Method("Activate", &TriggerArea::Activate)
        .Method("Deactivate", &TriggerArea::Deactivate);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::TriggerArea)
