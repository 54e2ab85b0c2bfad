#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Korvane {

class CrewController;
class SplineController;

/// Feeds the UI kit's progress bar from the run: each level's checkpoints are the ends of its
/// track's sections (every control point after the first), and the bar gets one point as
/// the crew passes each. Rides on the kit's facade object, so it finds the crew of every
/// level loaded after it; a level starts the bar again from empty with its own target.
class CheckpointProgress : public platform::Component {
    PLATFORM_OBJECT(CheckpointProgress, platform::Component)

    /// Normalized track times (0..1, ascending) of the crew's checkpoints in this level;
    /// empty until the level's track is laid out.
    const std::vector<float>& Checkpoints() const { return checkpoints_; }
    /// Checkpoints passed so far in this level.
    size_t Passed() const { return passed_; }

    /// The times along `track` at which the crew passes the end of each of its sections.
    static void FindCheckpoints(const SplineController& track, std::vector<float>& out);

protected:
    void OnUpdate() override;

private:
    platform::Ref<CrewController> crew_;
    std::vector<float> checkpoints_;
    size_t passed_ = 0;
    bool ready_ = false;
};

}  // namespace Korvane
