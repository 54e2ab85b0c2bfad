#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace KUI {

/// Praise messages shown by name, at random or in a cycle.
class GratificationsManger : public platform::Component {
    PLATFORM_OBJECT(GratificationsManger, platform::Component)

    /// The praise messages; their values are stored in data and passed through the hub.
    enum class SENTENCE : int32_t {
        GOOD = 0,
        FANTASTIC = 1,
        AWESOME = 2,
        BRAVO = 3,
        COMPLETED = 4
    };
};

}  // namespace KUI
