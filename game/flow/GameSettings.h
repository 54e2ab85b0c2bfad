#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"

namespace Korvane {

/// Per-game tuning the level manager carries for designers; nothing reads it yet.
class GameSettings : public platform::Asset {
    PLATFORM_OBJECT(GameSettings, platform::Asset)

    /// Scores at which a level earns each further star.
    std::vector<int32_t> starStep;
};

}  // namespace Korvane
