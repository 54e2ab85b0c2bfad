#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

namespace Korvane {

/// A trigger volume that fires `activate` for every collider entering it and `deactivate`
/// for every one leaving (no counting of who is inside).
class TriggerArea : public platform::Component {
    PLATFORM_OBJECT(TriggerArea, platform::Component)

    /// When false, entering and leaving fire nothing (Activate and Deactivate still do).
    bool triggerEvent = true;
    /// Fired on entry and by Activate.
    platform::WiredEvent activate;
    /// Fired on exit and by Deactivate.
    platform::WiredEvent deactivate;

    virtual void Activate();
    virtual void Deactivate();

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace Korvane
