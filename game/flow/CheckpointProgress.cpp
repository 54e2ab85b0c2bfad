#include "game/flow/CheckpointProgress.h"

#include "game/crew/CrewController.h"
#include "game/track/SplineController.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "ui/kui/KUIPrefabManager.h"

namespace Korvane {

void CheckpointProgress::FindCheckpoints(const SplineController& track, std::vector<float>& out) {
    out.clear();
    const auto& path = track.pathPoints;
    if (path.size() < 2 || track.controlPoints.size() < 2) return;
    const float last = static_cast<float>(path.size() - 1);
    // The path is resampled through every control point; the crew's time is uniform in
    // path-point index, so a control point's time is that of the path point nearest it.
    size_t from = 0;
    for (size_t c = 1; c < track.controlPoints.size(); ++c) {
        const platform::Vector3 at = track.controlPoints[c].pos;
        size_t best = from;
        float bestDistance = (path[from].pos - at).SqrMagnitude();
        for (size_t i = from + 1; i < path.size(); ++i) {
            const float d = (path[i].pos - at).SqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        // A track that doubles back never makes a later checkpoint come earlier.
        from = best;
        out.push_back(static_cast<float>(best) / last);
    }
    // The last section ends where the level is won.
    out.back() = 1.0f;
}

void CheckpointProgress::OnUpdate() {
    if (!crew_) {
        crew_ = platform::Engine::Current().FindFirst<CrewController>();
        ready_ = false;
        if (!crew_) return;
    }
    CrewController& crew = *crew_;
    if (!ready_) {
        // The map lays the track out when it starts; until then there is nothing to count.
        const SplineController* track = crew.spline.Get();
        if (!track) return;
        FindCheckpoints(*track, checkpoints_);
        if (checkpoints_.empty()) return;
        ready_ = true;
        passed_ = 0;
        if (KUI::KUIPrefabManager* ui = KUI::KUIPrefabManager::Instance()) {
            ui->ResetProgressBar();
            ui->ShowProgressBar(static_cast<int>(checkpoints_.size()));
        }
    }
    while (passed_ < checkpoints_.size() && crew.progress >= checkpoints_[passed_]) {
        ++passed_;
        if (KUI::KUIPrefabManager* ui = KUI::KUIPrefabManager::Instance()) ui->AddPoints(1);
    }
}

void CheckpointProgress::Reflect(platform::Reflector<CheckpointProgress>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CheckpointProgress)
