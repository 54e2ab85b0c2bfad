/*
 * Casts physics rays against layer masks and does small vector and range arithmetic. The ray
 * overloads feed one another: two points become a ray, layer names become a mask, and the overload
 * taking a mask does the cast.
 */
#include "util/Utility.h"

#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

namespace Korvane {

using platform::RaycastHit;
using platform::Vector3;

namespace {
// Built on the first call and kept, so later casts without named layers skip the name lookup.
int32_t DefaultMask() {
    static const int32_t mask = platform::LayerMask::GetMask({"Default"});
    return mask;
}
}  // namespace

RaycastHit Utility::GetRayDistance(const Vector3& from, const Vector3& to, float maxDistance,
                                   std::initializer_list<std::string_view> masks) {
    return GetRayDistance(platform::Ray(from, Direction(from, to)), maxDistance, masks);
}

RaycastHit Utility::GetRayDistance(const platform::Ray& ray, float maxDistance,
                                   std::initializer_list<std::string_view> masks) {
    return GetRayDistance(ray, maxDistance,
                          masks.size() == 0 ? DefaultMask() : platform::LayerMask::GetMask(masks));
}

RaycastHit Utility::GetRayDistance(const platform::Ray& ray, float maxDistance,
                                   std::span<const std::string> masks) {
    return GetRayDistance(ray, maxDistance,
                          masks.empty() ? DefaultMask() : platform::LayerMask::GetMask(masks));
}

RaycastHit Utility::GetRayDistance(const platform::Ray& ray, float maxDistance, int32_t layerMask) {
    RaycastHit hit;
    platform::Physics::Raycast(ray, maxDistance, layerMask, hit);
    return hit;
}

Vector3 Utility::Direction(const Vector3& from, const Vector3& to) {
    return (to - from).Normalized();
}

float Utility::AngleDir(const Vector3& fwd, const Vector3& targetDir, const Vector3& up) {
    // The sign of this triple product gives the side: fwd (0,0,1), targetDir (1,0,0) and up
    // (0,1,0) give 1.
    const float side = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
    return side < 0.0f ? -1.0f : 1.0f;
}

float Utility::IntervalRemapper(float A, float B, float a, float b, float value) {
    // A and B must differ, as B - A is the divisor. From 0..10 onto 100..200, 5 gives 150 and 12
    // gives 220.
    return (b - a) * (value - A) / (B - A) + a;
}

}  // namespace Korvane
