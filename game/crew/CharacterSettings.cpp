/*
 * Registers the settings type and binds each of its values to a field name, so that an asset can
 * carry them; the code here has no other behaviour and computes nothing from them.
 */
#include "game/crew/CharacterSettings.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void CharacterSettings::Reflect(platform::Reflector<CharacterSettings>& r) {
    r.Field("maxMovement", &CharacterSettings::maxMovement)
        .Field("offset", &CharacterSettings::offset)
        .Field("moving", &CharacterSettings::moving)
        .Field("canMoveInput", &CharacterSettings::canMoveInput)
        .Field("pos", &CharacterSettings::pos)
        .Field("spreadCenter", &CharacterSettings::spreadCenter)
        .Field("spreadSideway", &CharacterSettings::spreadSideway);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CharacterSettings)
