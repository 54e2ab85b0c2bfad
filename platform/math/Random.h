#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/MathFunctions.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

namespace random_detail {

/// Maps the top 24 bits of a raw draw onto [0, 1] with both ends reachable.
constexpr float UnitFloatFromBits(uint32_t bits) {
    // A true division: multiplying by the reciprocal rounds the last steps below 1 up to 1.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

/// a at t = 0 and b at t = 1 exactly, never outside [min(a, b), max(a, b)] in between.
constexpr float LerpInclusive(float a, float b, float t) {
    const float v = a * (1.0f - t) + b * t;
    return a <= b ? Math::Clamp(v, a, b) : Math::Clamp(v, b, a);
}

}  // namespace random_detail

/// The process-wide random generator (xoshiro128**), seeded from the clock and the OS at
/// start. Main thread only: draws are not synchronised.
class Random {
public:
    /// Restarts the sequence from seed; the same seed always gives the same draws.
    static void Seed(uint64_t seed);
    /// Next raw 32-bit draw; every other draw is built on it.
    static uint32_t NextBits();

    /// Uniform float in [0, 1], both ends included.
    static float Value() { return random_detail::UnitFloatFromBits(NextBits()); }
    /// Uniform float between a and b, both ends included (a may be above b).
    static float Range(float a, float b) { return random_detail::LerpInclusive(a, b, Value()); }
    /// Uniform int in [a, b) for a < b, in (b, a] for a > b, and a when they are equal.
    static int Range(int a, int b);

    /// Uniform point inside the unit ball (surface included).
    static Vector3 InsideUnitSphere();
    /// Uniform point on the unit sphere.
    static Vector3 OnUnitSphere();
    /// Uniform point inside the unit disc (edge included).
    static Vector2 InsideUnitCircle();
    /// Uniformly distributed rotation.
    static Quaternion Rotation();
    /// Opaque-by-default colour with hue, saturation, value and alpha each uniform in their
    /// range (drawn in that order).
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace platform
