#pragma once

namespace platform {

/// Wall milliseconds the last frame spent in each part of the frame loop (the profiler's
/// graph). End of frame holds the systems' EndFrame, drawing included.
struct FramePhaseTimes {
    double physics = 0.0;
    double update = 0.0;
    double lateUpdate = 0.0;
    double endFrame = 0.0;
};

}  // namespace platform
