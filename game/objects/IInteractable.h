#pragma once

namespace Korvane {

/// Something a level can switch on and off through wired events.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

}  // namespace Korvane
