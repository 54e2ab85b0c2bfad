#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class VirtualCamera;
}  // namespace platform

namespace Korvane {

class WorldPops;

/// On the finish gate: a "+n" over the gate that counts up as tinted followers pass it, and
/// the finish shot switched on when the first follower reaches it, so the camera rises over
/// the followers the gate stops instead of driving through them. Only a look; the sorting is
/// each follower's filter's business.
class GatePop : public platform::Component {
    PLATFORM_OBJECT(GatePop, platform::Component)

    /// Height of the count over the gate's foot, world units.
    float height = 4.2f;
    platform::Color color{0.25f, 0.82f, 0.35f, 1.0f};
    /// Switched on (enabled) by the first follower at the gate; none: the rig keeps the camera.
    platform::Ref<platform::VirtualCamera> finishCamera;

    /// Tinted followers counted so far.
    int Passed() const { return int(passed_.size()); }

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    std::vector<platform::ObjectId> passed_;
    platform::Ref<WorldPops> pops_;
};

}  // namespace Korvane
