#pragma once

#include "platform/core/Component.h"

namespace Korvane {

class CrewController;

/// Keeps its object at the middle of the crew's followers, raised to about their chests, for
/// cameras to look at: the crew's own object stays on the track while its followers are
/// steered aside, run on past the end and line up at the finish. Eases toward a new middle
/// (a follower leaving the crew moves it at once) and stays put while the crew is empty.
class CrewFocus : public platform::Component {
    PLATFORM_OBJECT(CrewFocus, platform::Component)

    /// The crew whose followers are watched.
    platform::Ref<CrewController> crew;
    /// Height above the followers' feet, world units.
    float height = 0.7f;
    /// How fast it closes on a new middle, per second (0: at once).
    float sharpness = 6.0f;

protected:
    void OnUpdate() override;

private:
    bool Middle(platform::Vector3& out) const;

    bool placed_ = false;
};

}  // namespace Korvane
