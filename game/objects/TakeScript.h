#pragma once

#include "platform/core/Component.h"

namespace Korvane {

class PathFollower;

/// On the pick-up volume of a character waiting on the track: holds the character still
/// (waiting, volume on layer 13) until a crew follower touches it, then hands it to the crew
/// (volume on layer 8) and removes itself.
class TakeScript : public platform::Component {
    PLATFORM_OBJECT(TakeScript, platform::Component)

    /// The layer of a waiting character's pick-up volume, and of a character in the crew.
    static constexpr int32_t kWaitingLayer = 13;
    static constexpr int32_t kCrewLayer = 8;

protected:
    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<PathFollower> follower;
    bool toRemove = false;
};

}  // namespace Korvane
