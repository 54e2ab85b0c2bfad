#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the level label.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class KUILevel {
public:
    /// Text colour; NONE ("NULL" in data) creates no label.
    enum class COLOR_LEVEL : int32_t {
        NONE = 0,
        WHITE = 1,
        BLUE = 2,
        GREEN = 3,
        PINK = 4,
        GREY = 5,
        PURPLE = 6
    };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    KUILevel(COLOR_LEVEL colorLevel, platform::Transform& parent);
};

}  // namespace KUI
