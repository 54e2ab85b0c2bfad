#pragma once

#include <cstdint>

#include "ui/kui/LevelComplete.h"

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the coins counter.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class Coins {
public:
    /// Frame variant of the counter.
    enum class COLOR_CONTAINER : int32_t { BLUE = 0, GREEN = 1, GREY = 2, PINK = 3 };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    Coins(LevelComplete::COINS coins, COLOR_CONTAINER colorContainer, platform::Transform& parent);
};

}  // namespace KUI
