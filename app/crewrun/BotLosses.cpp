/*
 * Finds out why followers left the crew by comparing its list after this frame with the list kept
 * from the frame before. Those missing are sorted by cause, added to the running counts and, if
 * the crew is now empty, decide the cause of the loss.
 */
#include "app/crewrun/BotLosses.h"

#include <algorithm>

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/runtime/Engine.h"

namespace crewrun {

std::string_view LossCauseName(LossCause cause) {
    switch (cause) {
        case LossCause::Gate:
            return "gate";
        case LossCause::Obstacle:
            return "obstacle";
        case LossCause::Fall:
            return "fall";
        case LossCause::Other:
            break;
    }
    return "other";
}

// Falling is tested first, so it wins over whatever else the follower's state shows.
LossCause BotLosses::Classify(const Korvane::PathFollower* f, bool wasFalling) {
    if (!f) return LossCause::Other;
    if (wasFalling || f->Falling()) return LossCause::Fall;
    if (!f->moving) return LossCause::Gate;
    if (!f->Enabled()) return LossCause::Obstacle;
    return LossCause::Other;
}

void BotLosses::Frame() {
    // A new crew starts its counts afresh, but the last emptying cause is kept.
    if (!crew_) {
        crew_ = platform::Engine::Current().FindFirst<Korvane::CrewController>();
        last_.clear();
        falling_.clear();
        removed_ = {};
        if (!crew_) return;
    }
    const auto& now = crew_->GetGuys();
    std::array<int, kLossCauses> left{};
    for (size_t i = 0; i < last_.size(); ++i) {
        if (std::find(now.begin(), now.end(), last_[i]) != now.end()) continue;
        ++left[size_t(Classify(last_[i].Get(), falling_[i]))];
    }
    for (int c = 0; c < kLossCauses; ++c)
        removed_[size_t(c)] += left[size_t(c)];
    if (!last_.empty() && now.empty()) {
        int best = 0;
        for (int c = 1; c < kLossCauses; ++c)
            if (left[size_t(c)] > left[size_t(best)]) best = c;
        lastEmptying_ = LossCause(best);
    }
    last_ = now;
    // Saved now because a follower may be gone by the next frame.
    falling_.clear();
    for (const auto& f : now)
        falling_.push_back(f && f->Falling());
}

}  // namespace crewrun
