#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

namespace Korvane {

/// Sticks to what it bumps into: on a solid contact with an object on one of the `mask`
/// layers it moves to the first contact point, faces into the surface, raises a soft haptic
/// and fires `removerEvent`. Triggers never reach it.
class Remover : public platform::Component {
    PLATFORM_OBJECT(Remover, platform::Component)

    /// Fired after the object has been placed on the contact.
    platform::WiredEvent removerEvent;
    /// When false every contact is ignored.
    bool onCollision = false;
    /// Layers whose contacts count (bit n: layer n).
    int32_t mask = 0;

protected:
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace Korvane
