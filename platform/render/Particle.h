#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

/// One live particle of a ParticleEffect, in world space (or the object's frame for a
/// Local effect).
struct Particle {
    /// World position.
    Vector3 position;
    /// World velocity in units per second.
    Vector3 velocity;
    /// Colour it was emitted with; it keeps it for its whole life.
    Color color = Color::White();
    /// Diameter in world units at emission.
    float size = 0.2f;
    /// Seconds since emission.
    float age = 0.0f;
    /// Seconds it lives.
    float lifetime = 1.0f;
    /// Turn about the view axis at emission, radians, and its speed, radians per second.
    float angle = 0.0f;
    float spin = 0.0f;
};

}  // namespace platform
