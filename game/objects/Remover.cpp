/*
 * Handles a solid contact by filtering it on the switch, the layer and the presence of a contact
 * point, then moving the object there before the haptic and the event go out.
 */
#include "game/objects/Remover.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "services/haptics/VibrationEvents.h"

namespace Korvane {

void Remover::OnCollisionEnter(const platform::Collision& collision) {
    using namespace platform;
    if (!onCollision) return;
    const Collider* other = collision.collider.Get();
    // Bit test: a mask of 256 accepts layer 8 alone, and the default 0 accepts no layer.
    if (!other || !LayerMask::Contains(mask, other->Owner().Layer())) return;
    // GetContact(0) below needs at least one point.
    if (collision.contactCount < 1) return;
    const ContactPoint& contact = collision.GetContact(0);
    Transform& t = GetTransform();
    // Forward becomes the reversed normal, so a normal of (0, 0, -1) gives (0, 0, 1); the current
    // up axis guides the roll.
    t.SetPositionAndRotation(contact.point, Quaternion::LookRotation(-contact.normal, t.Up()));
    VibrationEvents::Soft();
    removerEvent.Invoke();
}

void Remover::Reflect(platform::Reflector<Remover>& r) {
    r.Field("removerEvent", &Remover::removerEvent,
            "fired after the object has been placed on the contact")
        .Field("onCollision", &Remover::onCollision, "when false every contact is ignored")
        .Field("mask", &Remover::mask, "layers whose contacts count (bit n: layer n)");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::Remover)
