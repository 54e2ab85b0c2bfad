#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

namespace KUI {

/// Creator of the praise messages.
/// Its enumerations are the screen's settings, chosen in KUISettings.
class Gratifications {
public:
    /// Picture set; NONE ("NULL" in data) creates no messages.
    enum class COLOR_GRATIFICATIONS : int32_t {
        NONE = 0,
        WHITE_BLUE = 1,
        WHITE_ORANGE = 2,
        YELLOW = 3
    };
    /// Whether particles play with each message.
    enum class PARTICLES_GRATIFICATIONS : int32_t { YES = 0, NO = 1 };

    /// Creates the screen under `parent` (or nothing, as its settings say).
    Gratifications(COLOR_GRATIFICATIONS color, PARTICLES_GRATIFICATIONS particles,
                   platform::Transform& parent);
};

}  // namespace KUI
