/*
 * Switches its own object on and off, with both methods registered by name so that wired events
 * can reach them without a compiled caller.
 */
#include "game/objects/InteractActivate.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void InteractActivate::Activate() {
    Owner().SetActive(true);
}

void InteractActivate::Deactivate() {
    Owner().SetActive(false);
}

void InteractActivate::Reflect(platform::Reflector<InteractActivate>& r) {
    r.Method("Activate", &InteractActivate::Activate)
        .Method("Deactivate", &InteractActivate::Deactivate);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::InteractActivate)
