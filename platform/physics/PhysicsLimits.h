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

}  // namespace platform::physics
