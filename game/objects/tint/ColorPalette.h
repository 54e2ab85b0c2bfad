#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace Korvane {

/// Colours for particle effects: a random one of `colors`, or `forcedColor` when forced.
class ColorPalette : public platform::Asset {
    PLATFORM_OBJECT(ColorPalette, platform::Asset)

    std::vector<platform::Color> colors;
    bool forceColor = false;
    platform::Color forcedColor = platform::Color::White();
};

}  // namespace Korvane
