#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the level-complete screen, which always exists.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class LevelComplete {
public:
    /// Colour variant; TRANSPARENT picks the template without a panel.
    enum class COLOR : int32_t { BLUE = 0, GREEN = 1, PINK = 2, GRAY = 3, TRANSPARENT = 4 };
    /// Whether the screen grants coins (and the coins counter exists).
    enum class COINS : int32_t { YES = 0, NO = 1 };
    /// Whether the screen shows stars.
    enum class STARS : int32_t { YES = 0, NO = 1 };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    LevelComplete(COLOR color, COINS coins, STARS stars, platform::Transform& parent);
};

}  // namespace KUI
