/*
 * Holds the enabled virtual cameras in turn-on order and picks the one to follow, using that order
 * to settle equal priorities.
 */
#include "platform/anim/VirtualCameraRegistry.h"

#include <algorithm>

#include "platform/anim/VirtualCamera.h"

namespace platform {

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
    // Prevents a duplicate entry and moves a camera added again to the end, as the newest.
    Remove(camera);
    live_.emplace_back(&camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& camera) {
    // Also sweeps out entries whose camera no longer exists.
    std::erase_if(live_, [&](const Ref<VirtualCamera>& r) { return r.Id() == camera.Id() || !r; });
}

VirtualCamera* VirtualCameraRegistry::Highest() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : live_) {
        VirtualCamera* c = r.Get();
        // The >= lets a later entry win ties: priorities 10, 20, 20 give the third.
        if (c && c->IsLive() && (!best || c->priority >= best->priority)) best = c;
    }
    return best;
}

}  // namespace platform
