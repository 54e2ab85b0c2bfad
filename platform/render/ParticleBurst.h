#pragma once

#include "platform/core/Reflection.h"

namespace platform {

/// A number of particles emitted at once, `time` seconds into each cycle of an effect.
struct ParticleBurst {
    PLATFORM_STRUCT(ParticleBurst)
    /// Seconds after the cycle starts (0..duration).
    float time = 0.0f;
    /// Particles emitted (0..10000).
    int count = 10;
};

}  // namespace platform
