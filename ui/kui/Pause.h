#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the pause menu.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class Pause {
public:
    /// Colour variant; NONE ("NULL" in data) creates no menu.
    enum class MENU_COLOR : int32_t { NONE = 0, BLUE = 1, GREEN = 2, GREY = 3, PINK = 4 };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    Pause(MENU_COLOR color, platform::Transform& parent);
};

}  // namespace KUI
