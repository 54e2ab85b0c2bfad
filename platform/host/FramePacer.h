#pragma once

#include <functional>

namespace platform {

/// Paces a host's frames by Application::TargetFrameRate when vertical sync is off: before
/// each frame it waits until one period after the previous frame's slot. A frame that comes
/// in late keeps the cadence; one late by more than a whole period starts a new cadence
/// instead of rushing to catch up. With vsync on, or no target (-1), it never waits.
class FramePacer {
public:
    /// Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    /// Blocks for the given seconds.
    using Sleep = std::function<void(double seconds)>;

    /// The steady clock and a thread sleep.
    FramePacer();
    FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

    /// Called before each frame; returns the seconds it waited.
    double BeforeFrame(int targetFrameRate, int vSyncCount);

    /// For hosts whose display calls them (browser animation frames, always in step with the
    /// display): whether the call at `now` (seconds) runs a frame. A vSyncCount of n runs one
    /// call in n; with 0 the target frame rate picks the calls, one slot per period.
    bool Due(double now, int targetFrameRate, int vSyncCount);

private:
    Clock clock_;
    Sleep sleep_;
    double next_ = -1.0;  // the next frame's slot; < 0: no cadence yet
    int skipped_ = 0;     // display calls since the last frame, modulo the vsync count
};

}  // namespace platform
