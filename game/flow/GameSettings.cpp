/*
 * Registers the designers' list of star thresholds with reflection under the name "starStep".
 */
#include "game/flow/GameSettings.h"

#include "platform/core/TypeBuilder.h"

void Korvane::GameSettings::Reflect(platform::Reflector<GameSettings>& r) {
    r.Field("starStep", &GameSettings::starStep, "scores at which a level earns each further star");
}

PLATFORM_REGISTER_TYPE(Korvane::GameSettings)
