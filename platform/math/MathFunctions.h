#pragma once

#include <cmath>
#include <limits>

// Scalar helpers shared by every maths type. Angles are in degrees unless a name says Rad.
namespace platform::Math {

/// Pi in single precision.
inline constexpr float kPi = 3.14159265f;
/// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = 0.017453292f;
/// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 57.29578f;
/// Machine epsilon of float (distance from 1 to the next float).
inline constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
/// Positive infinity, the default "no limit" for speeds.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Absolute value, usable in constant expressions.
constexpr float Abs(float v) {
    return v < 0.0f ? -v : v;
}

/// Smaller of two values.
template <typename T>
constexpr T Min(T a, T b) {
    return a < b ? a : b;
}

/// Larger of two values.
template <typename T>
constexpr T Max(T a, T b) {
    return a > b ? a : b;
}

/// v limited to [lo, hi]; a NaN stays NaN.
template <typename T>
constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

/// v limited to [0, 1]; a NaN stays NaN.
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

/// a + (b - a) * t with t first clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// a + (b - a) * t for any t.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

/// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

/// current moved toward target by at most maxDelta, never past it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

/// True when a and b differ by less than a millionth of the larger magnitude (or a few
/// epsilons near zero).
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

/// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

/// Shortest signed difference from current to target, in degrees within [-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

/// Angle lerp (degrees) that goes the short way round; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

/// Hermite ease between from and to; t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

/// Critically damped spring toward target. smoothTime is roughly the time to arrive (seconds),
/// maxSpeed caps the speed (units per second), velocity is carried between calls. A
/// non-positive deltaTime leaves both the value and the velocity as they are.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame produces.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = target;
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real goal.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace platform::Math
