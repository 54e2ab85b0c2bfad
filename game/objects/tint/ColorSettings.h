#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace Korvane {

/// The colours water pools tint with. Entry 0 is the clear colour, never drawn at random.
class ColorSettings : public platform::Asset {
    PLATFORM_OBJECT(ColorSettings, platform::Asset)

    /// The color first color have to be the 'clear' color.
    std::vector<platform::Color> colors;
};

}  // namespace Korvane
