#include "game/objects/tint/ColorPalette.h"
#include "game/objects/tint/ColorSettings.h"
#include "platform/core/TypeBuilder.h"

namespace Korvane {

void ColorSettings::Reflect(platform::Reflector<ColorSettings>& r) {
    r.Field("colors", &ColorSettings::colors);
}

void ColorPalette::Reflect(platform::Reflector<ColorPalette>& r) {
    r.Field("colors", &ColorPalette::colors)
        .Field("forceColor", &ColorPalette::forceColor)
        .Field("forcedColor", &ColorPalette::forcedColor);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::ColorSettings)
PLATFORM_REGISTER_TYPE(Korvane::ColorPalette)
