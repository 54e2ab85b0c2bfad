#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btScalar.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Debian also ships a float64 Bullet with another ABI; linking against it from code compiled
// for floats corrupts every call, so refuse to build that way.
#ifdef BT_USE_DOUBLE_PRECISION
#error "the physics layer links the single-precision Bullet (pkg-config module 'bullet')"
#endif
static_assert(sizeof(btScalar) == sizeof(float), "single-precision Bullet expected");

// Conversions between our maths types and Bullet's. Both use y up and the same quaternion
// algebra, so values carry over component by component.
namespace platform::physics {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace platform::physics
