/*
 * Publishes the seven values of a settings asset to the reflection system under fixed string
 * names, and registers the type itself through the macro at the end.
 */
#include "game/crew/CharacterSettings.h"

#include "platform/core/TypeBuilder.h"

namespace Korvane {

void CharacterSettings::Reflect(platform::Reflector<CharacterSettings>& r) {
    // Every entry pairs a name and a member with a description; the three lengths also carry a
    // unit string as a last argument.
    r.Field("maxMovement", &CharacterSettings::maxMovement,
            "steering half-range (kept for designers; not read)", "world units")
        .Field("offset", &CharacterSettings::offset,
               "formation slot (kept for designers; not read)", "world units")
        .Field("moving", &CharacterSettings::moving, "kept for designers; not read")
        .Field("canMoveInput", &CharacterSettings::canMoveInput, "kept for designers; not read")
        .Field("pos", &CharacterSettings::pos, "track time (kept for designers; not read)")
        .Field("spreadCenter", &CharacterSettings::spreadCenter, "kept for designers; not read")
        .Field("spreadSideway", &CharacterSettings::spreadSideway, "kept for designers; not read");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CharacterSettings)
