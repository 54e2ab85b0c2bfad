/*
 * Sums the push on a follower's sphere, from a batch shared by the crew or from a single physics
 * query. The first Sum that finds the batch out of date rebuilds it around all followers, and
 * later calls reuse it. Both ways add to `push` and return the count, leaving the averaging to the
 * caller.
 */
#include "game/crew/CrewNeighbours.h"

#include <cmath>

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/Prefetch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Korvane {

using platform::Vector3;

int CrewNeighbours::Query(const Vector3& center, float radius, int32_t mask,
                          const platform::SceneObject* skip, Vector3& push) {
    const platform::AwaySum sum = platform::OverlapBatch::Query({center, radius, skip}, mask);
    push += sum.away;
    return sum.count;
}

int CrewNeighbours::Sum(const CrewController& crew, const Vector3& center, float radius,
                        int32_t mask, const platform::SceneObject* skip, Vector3& push) {
    if (!snapshot) return Query(center, radius, mask, skip, push);
    if (!batch_.Current(mask, crew.Owner())) {
        // Every follower's sphere is centred on it: the batch covers their bounds.
        Vector3 lo, hi;
        bool any = false, finite = true;
        for (const auto& ref : crew.GetGuys()) {
            const PathFollower* guy = ref.Get();
            if (!guy) continue;
            const Vector3 p = guy->GetTransform().Position();
            // One NaN or infinite position would spoil the shared bounds, so the whole crew falls
            // back to single queries while it lasts.
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            lo = any ? Vector3::Min(lo, p) : p;
            hi = any ? Vector3::Max(hi, p) : p;
            any = true;
        }
        if (!any || !finite) return Query(center, radius, mask, skip, push);
        batch_.Begin(lo, hi, kReach, mask, crew.Owner());
        // Rebuilt with the batch, in crew order. The stored addresses are only compared or passed
        // on for prefetching, never dereferenced here.
        ahead_.clear();
        for (const auto& ref : crew.GetGuys()) {
            const PathFollower* guy = ref.Get();
            if (!guy) continue;
            const platform::Transform* model = guy->guy.Get();
            ahead_.push_back({guy, &guy->Owner(), &guy->GetTransform(),
                              model ? &model->Owner() : nullptr, model});
        }
        next_ = 0;
    }
    Prefetch(skip);
    const platform::AwaySum sum = batch_.Overlap({center, radius, skip});
    push += sum.away;
    return sum.count;
}

// `skip` identifies the follower now stepping.
void CrewNeighbours::Prefetch(const platform::SceneObject* skip) {
    // Followers usually step in the crew's order: the next one's objects are asked for
    // while this one's sum runs.
    if (next_ < ahead_.size() && ahead_[next_].model == skip) {
        ++next_;
        if (next_ < ahead_.size()) {
            const Ahead& a = ahead_[next_];
            platform::PrefetchLines(a.follower, 3);
            platform::PrefetchLines(a.followerObject, 2);
            platform::PrefetchLines(a.followerTransform, 5);
            platform::PrefetchLines(a.model, 2);
            platform::PrefetchLines(a.modelTransform, 5);
        }
    } else {
        // A call out of order ends the prefetching until the next rebuild resets the cursor; the
        // sums are unaffected.
        next_ = ahead_.size();
    }
}

}  // namespace Korvane
