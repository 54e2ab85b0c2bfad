#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the tutorial hint.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class Tutorial {
public:
    /// Which gesture hint; NONE ("NULL" in data) creates none.
    enum class TYPE : int32_t {
        NONE = 0,
        MOVE = 1,
        TAP = 2,
        SLIDE_HORIZONTAL = 3,
        SLIDE_VERTICAL = 4,
        HOLD_RELEASE = 5,
        SWIPE = 6
    };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    Tutorial(TYPE type, platform::Transform& parent);
};

}  // namespace KUI
