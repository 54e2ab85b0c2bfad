#pragma once

#include <cstdint>

#include "platform/runtime/Engine.h"

namespace platform {

/// Clock façade over the running engine. All values are seconds. The per-frame reads are
/// inline: game hooks call them every frame.
class Time {
public:
    /// Game seconds of this frame (the fixed step length inside a physics step).
    static float DeltaTime() { return Engine::Current().DeltaTime(); }
    /// Real seconds of this frame, before scaling and clamping by the time scale.
    static float UnscaledDeltaTime();
    /// Game time at the start of this frame (inside a physics step: that step's time).
    static float GameTime();
    /// Real seconds since the engine started, from its clock.
    static float RealtimeSinceStartup();
    /// Length of one physics step (default 0.02).
    static float FixedDeltaTime();
    static void FixedDeltaTime(float seconds);
    /// Multiplier of game time; 0 pauses game time, physics and game-time waits.
    static float TimeScale();
    static void TimeScale(float scale);
    /// Frames begun since the engine started.
    static uint64_t FrameCount();
    /// True while the engine runs physics steps.
    static bool InPhysicsStep();
};

}  // namespace platform
