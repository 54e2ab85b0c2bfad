#pragma once

#include "game/objects/IInteractable.h"
#include "platform/core/Component.h"

namespace Korvane {

/// Shows its object on Activate and hides it on Deactivate. Once hidden it hears no hooks,
/// but a wired event can still call Activate.
class InteractActivate : public platform::Component, public IInteractable {
    PLATFORM_OBJECT(InteractActivate, platform::Component)

    void Activate() override;
    void Deactivate() override;
};

}  // namespace Korvane
