#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace platform {

class Collider;
class PhysicsBody;

/// What OnCollisionEnter receives: the first touch of two solid colliders, seen from the
/// receiving side. Valid for the duration of the hook.
struct Collision {
    /// Most contact points kept per collision.
    static constexpr int32_t kMaxContacts = 4;

    /// The other collider.
    Ref<Collider> collider;
    /// The receiving side's collider.
    Ref<Collider> thisCollider;
    /// The physics body the other collider belongs to; none for static colliders.
    Ref<PhysicsBody> body;
    /// This side's velocity minus the other's at the start of the step (units per second).
    Vector3 relativeVelocity;
    /// Number of valid entries in `contacts` (at least 1).
    int32_t contactCount = 0;
    /// Contact points, first `contactCount` valid.
    std::array<ContactPoint, kMaxContacts> contacts{};

    /// Contact `index` (0 .. contactCount - 1).
    const ContactPoint& GetContact(int32_t index) const { return contacts[size_t(index)]; }
    /// The valid contacts.
    std::span<const ContactPoint> Contacts() const {
        return {contacts.data(), size_t(contactCount)};
    }
};

}  // namespace platform
