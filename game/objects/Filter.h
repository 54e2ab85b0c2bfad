#pragma once

#include "platform/core/Component.h"

namespace Korvane {

class PathFollower;

/// The finish gate's sorting, on a follower (its model object or the follower's own): at a
/// volume tagged "Filter" a tinted follower stops steering and glides to its place at the
/// end of the track, staying in the crew; an untinted one stops, shows its frustration,
/// shuffles forward a little and leaves the crew. Acts once, then removes itself.
class Filter : public platform::Component {
    PLATFORM_OBJECT(Filter, platform::Component)

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<PathFollower> controller;
    bool removed = false;
};

}  // namespace Korvane
