#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {

class Collider;

/// One point of a contact between two solid colliders, as seen by the receiving side.
struct ContactPoint {
    /// World position of the contact, halfway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider toward this one.
    Vector3 normal;
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
    /// The collider of the receiving side.
    Ref<Collider> thisCollider;
    /// The collider touched.
    Ref<Collider> otherCollider;
};

}  // namespace platform
