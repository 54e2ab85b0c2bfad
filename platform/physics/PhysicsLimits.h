#pragma once

namespace platform::physics {

/// Largest coordinate any collider bound or body position may reach, in world units. Bullet
/// silently drops objects whose bounds overflow its broadphase, so we stop them earlier.
inline constexpr float kMaxCoordinate = 1.0e5f;
/// Smallest half-extent or radius a shape may have after scaling, in world units.
inline constexpr float kMinExtent = 1.0e-4f;
/// Shortest ray a query accepts, in world units.
inline constexpr float kMinRayLength = 1.0e-5f;
/// Longest ray: an unlimited ray is cut to the world's diagonal.
inline constexpr float kMaxRayLength = 4.0e5f;

/// Fastest a body may move, in world units per second (the world's width in two seconds).
/// Bullet freezes bodies far faster than this for good, without a word.
inline constexpr float kMaxSpeed = 1.0e5f;
/// Fastest a body may turn, in radians per second. Far above it Bullet's sums overflow.
inline constexpr float kMaxAngularSpeed = 1.0e4f;
/// Most pairs of objects whose bounds touch that a world keeps at once; each costs the
/// solver memory, and a heap of bodies at one point would otherwise cost N squared.
inline constexpr int kMaxPairs = 16384;

}  // namespace platform::physics
