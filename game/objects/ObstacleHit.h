#pragma once

#include "platform/core/Component.h"

namespace Korvane {

class CrewController;

/// On a follower (its model object or the follower's own): entering a volume tagged
/// "Obstacle" knocks the follower above out of the crew. No once-only guard: each further
/// obstacle calls RemoveGuy again, which only replays the hit.
class ObstacleHit : public platform::Component {
    PLATFORM_OBJECT(ObstacleHit, platform::Component)

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<CrewController> controller;
};

}  // namespace Korvane
