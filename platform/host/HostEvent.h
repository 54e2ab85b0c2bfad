#pragma once

#include <cstdint>

#include "platform/input/Input.h"

namespace platform {

/// What a window-system event means to the engine.
struct HostEvent {
    enum class Kind : int32_t { None, Pointer, Pause, Resume, Quit, Resize };
    Kind kind = Kind::None;
    /// For Pointer: the primary pointer's change (pixels, origin bottom-left, y up).
    PointerEvent pointer;
    /// For Resize: the new window size.
    int width = 0;
    /// For Resize: the new window height.
    int height = 0;
};

}  // namespace platform
