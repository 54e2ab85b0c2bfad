#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

class VirtualCamera;

/// The live virtual cameras of the running engine, in the order they were turned on.
class VirtualCameraRegistry final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Animation;
    /// Called when a camera turns on; it becomes the newest.
    void Add(VirtualCamera& camera);
    /// Called when a camera turns off.
    void Remove(VirtualCamera& camera);
    /// The live camera with the highest priority (ties: the newest), or null.
    VirtualCamera* Highest() const;
    /// Cameras registered as live.
    size_t Count() const { return live_.size(); }

private:
    std::vector<Ref<VirtualCamera>> live_;
};

}  // namespace platform
