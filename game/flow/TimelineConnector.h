#pragma once

#include <vector>

#include "game/flow/TimelineFiller.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Korvane {

/// Joins a timeline authored with the level's content to the objects of the game scene: in
/// its first frame it binds each track to the role (filler) of the same name, so playing it
/// later (StartAnimation, or the level manager playing `director`) moves the scene's objects.
class TimelineConnector : public platform::Component {
    PLATFORM_OBJECT(TimelineConnector, platform::Component)

    /// The timeline's player; when unset, taken from the first direct child of `level` that
    /// has one.
    platform::Ref<platform::TimelinePlayer> director;
    /// The level's root.
    platform::Ref<platform::Transform> level;
    /// The roles, in order.
    std::vector<TimelineFiller> elements;

    /// Plays the timeline when there is a player; nothing otherwise.
    void StartAnimation();

protected:
    void OnStart() override;

private:
    void ConnectTrack();
};

}  // namespace Korvane
