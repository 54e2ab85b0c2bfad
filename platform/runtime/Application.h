#pragma once

namespace platform {

/// Application settings the game may change and the host honours when it paces frames.
/// Stored with the running engine, so each engine (each test) starts from the defaults.
class Application {
public:
    /// Frames per second the host aims for; -1 (the default) leaves it to the platform.
    static int TargetFrameRate();
    /// -1 or a positive rate; anything else logs an error and keeps the current value.
    static void TargetFrameRate(int framesPerSecond);
    /// Vertical blanks per frame the host waits for: 0 off (the target frame rate paces
    /// frames instead), 1 to 4 on. Default 1.
    static int VSyncCount();
    /// 0 to 4; anything else logs an error and keeps the current value.
    static void VSyncCount(int count);
};

}  // namespace platform
