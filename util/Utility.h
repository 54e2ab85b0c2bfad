#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace Korvane {

/// Stateless ray and direction helpers for game code and scene scripts.
class Utility {
public:
    /// The nearest hit of the ray from `from` toward `to`, within `maxDistance`, on the
    /// named layers ("Default" when none are named). Nothing hit: an empty record
    /// (no collider, distance 0); test for a hit with `distance > 0`.
    static platform::RaycastHit GetRayDistance(const platform::Vector3& from,
                                               const platform::Vector3& to, float maxDistance,
                                               std::initializer_list<std::string_view> masks = {});
    static platform::RaycastHit GetRayDistance(const platform::Ray& ray, float maxDistance,
                                               std::initializer_list<std::string_view> masks = {});
    static platform::RaycastHit GetRayDistance(const platform::Ray& ray, float maxDistance,
                                               std::span<const std::string> masks);
    /// Same, against a layer mask built beforehand (per-step callers build it once).
    static platform::RaycastHit GetRayDistance(const platform::Ray& ray, float maxDistance,
                                               int32_t layerMask);
    /// The unit vector from `from` toward `to` (zero when they coincide).
    static platform::Vector3 Direction(const platform::Vector3& from, const platform::Vector3& to);
    /// On which side of `fwd`, turning about `up`, `targetDir` lies: 1 (also straight ahead
    /// or behind) or -1.
    static float AngleDir(const platform::Vector3& fwd, const platform::Vector3& targetDir,
                          const platform::Vector3& up);
    /// `value` mapped from A..B onto a..b, not clamped.
    static float IntervalRemapper(float A, float B, float a, float b, float value);
};

}  // namespace Korvane
