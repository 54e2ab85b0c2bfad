/*
 * Describes two colour assets to the reflection system: an indexed list of tints and a palette for
 * random picks that one fixed colour can override.
 */
#include "game/objects/tint/ColorPalette.h"
#include "game/objects/tint/ColorSettings.h"
#include "platform/core/TypeBuilder.h"

namespace Korvane {

void ColorSettings::Reflect(platform::Reflector<ColorSettings>& r) {
    // Order matters here: inserting an entry at the front changes which colour means no tint.
    r.Field("colors", &ColorSettings::colors,
            "the tint colours; entry 0 is the 'clear' colour (no tint)");
}

void ColorPalette::Reflect(platform::Reflector<ColorPalette>& r) {
    r.Field("colors", &ColorPalette::colors, "colours picked from at random")
        .Field("forceColor", &ColorPalette::forceColor,
               "always use forcedColor instead of a random colour")
        .Field("forcedColor", &ColorPalette::forcedColor,
               "the colour used while forceColor is set");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::ColorSettings)
PLATFORM_REGISTER_TYPE(Korvane::ColorPalette)
