#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the level-lost screen.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class LevelLost {
public:
    /// Colour variant; NONE ("NULL" in data) creates none, TRANSPARENT the transparent one.
    enum class COLOR : int32_t {
        NONE = 0,
        BLUE = 1,
        ORANGE = 2,
        PINK = 3,
        GRAY = 4,
        TRANSPARENT = 5
    };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    LevelLost(COLOR color, platform::Transform& parent);
};

}  // namespace KUI
