#pragma once

#include <cstdint>

namespace platform {

/// How a looping tween starts each cycle after the first.
enum class LoopType : int32_t {
    /// Jumps back to the start value and plays forward again.
    Restart,
    /// Plays backward on every second cycle (end to start, the ease mirrored).
    Yoyo,
    /// Continues from where the last cycle ended, adding the same change again.
    Incremental,
};

}  // namespace platform
