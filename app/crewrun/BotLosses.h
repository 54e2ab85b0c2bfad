#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace Korvane {
class CrewController;
class PathFollower;
}  // namespace Korvane

namespace crewrun {

/// What took followers out of the crew.
enum class LossCause { Gate, Obstacle, Fall, Other };
inline constexpr int kLossCauses = 4;
/// "gate", "obstacle", "fall", "other".
std::string_view LossCauseName(LossCause cause);

/// Watches the running level's crew for the report (the pilot itself never looks): after
/// each engine frame it finds the followers that left the crew's list and decides why, from
/// the state each one is left in:
/// - fall: it had no ground below it (falling) when it left;
/// - gate: it no longer runs, as the finish gate leaves an untinted follower;
/// - obstacle: it still runs but is switched off, as an obstacle's hit leaves it;
/// - other: it is gone or in any other state.
/// A lost level's cause is that of the followers whose leaving emptied the crew (the most
/// of them if they differ; ties in the order above).
class BotLosses {
public:
    /// After each engine frame.
    void Frame();
    /// The cause of the last time a crew became empty.
    LossCause LastEmptying() const { return lastEmptying_; }
    /// Followers removed per cause (indexed by LossCause) since the current crew appeared.
    const std::array<int, kLossCauses>& Removed() const { return removed_; }

private:
    static LossCause Classify(const Korvane::PathFollower* follower, bool wasFalling);

    platform::Ref<Korvane::CrewController> crew_;
    std::vector<platform::Ref<Korvane::PathFollower>> last_;
    std::vector<bool> falling_;
    std::array<int, kLossCauses> removed_{};
    LossCause lastEmptying_ = LossCause::Other;
};

}  // namespace crewrun
