#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the progress bar.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class Progressbar {
public:
    /// Kind of bar; NONE ("NULL" in data) creates none.
    enum class TYPE : int32_t { NONE = 0, ROUNDED = 1, SQUARED = 2, DOTTED = 3 };
    /// Container of the rounded or squared bar.
    enum class COLOR_BASE : int32_t { GRAY = 0, BLUE = 1 };
    /// Fill of the rounded or squared bar.
    enum class COLOR_BAR : int32_t { BLUE = 0, GREEN = 1, GREY = 2, PINK = 3 };
    /// Container of the dotted bar.
    enum class COLOR_DOTTED : int32_t { BLUE = 0, GREY = 1, PINK = 2, PURPLE = 3 };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    Progressbar(TYPE type, COLOR_BAR colorBar, COLOR_BASE colorBase, COLOR_DOTTED colorDotted,
                platform::Transform& parent);
};

}  // namespace KUI
