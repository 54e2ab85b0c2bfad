/*
 * Relays trigger entry and exit to two wired events, which Activate and Deactivate also fire on
 * request.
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
    // Invokes the event directly, so an override of Activate does not run on entry.
    if (triggerEvent) activate.Invoke();
}

void TriggerArea::OnTriggerExit(platform::Collider&) {
    // The flag is read at each callback: switched off while something is inside, its exit fires
    // nothing.
    if (triggerEvent) deactivate.Invoke();
}

void TriggerArea::Reflect(platform::Reflector<TriggerArea>& r) {
    r.Field("triggerEvent", &TriggerArea::triggerEvent,
            "when false, entering and leaving fire nothing (Activate and Deactivate still do)")
        .Field("activate", &TriggerArea::activate, "fired on entry and by Activate")
        .Field("deactivate", &TriggerArea::deactivate, "fired on exit and by Deactivate")
        .Method("Activate", &TriggerArea::Activate)
        .Method("Deactivate", &TriggerArea::Deactivate);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::TriggerArea)
