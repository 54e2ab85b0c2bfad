/*
 * Averages the positions of the crew's live followers every frame and moves its own object toward
 * that point. Middle finds the point or reports that there is none, in which case OnUpdate leaves
 * the object and its placed_ flag untouched.
 */
#include "game/camera/CrewFocus.h"

#include <cmath>

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Time.h"

namespace Korvane {

bool CrewFocus::Middle(platform::Vector3& out) const {
    const CrewController* c = crew.Get();
    if (!c) return false;
    platform::Vector3 sum;
    int n = 0;
    for (const platform::Ref<PathFollower>& ref : c->GetGuys()) {
        // Empty references are skipped and not counted, so they don't drag the average toward the
        // origin.
        if (const PathFollower* guy = ref.Get()) {
            sum += guy->GetTransform().Position();
            ++n;
        }
    }
    if (n == 0) return false;
    out = sum / float(n) + platform::Vector3(0, height, 0);
    return true;
}

void CrewFocus::OnUpdate() {
    platform::Vector3 m;
    if (!Middle(m)) return;
    platform::Transform& own = GetTransform();
    const float dt = platform::Time::DeltaTime();
    // The first middle found is taken at once: the crew may spawn after this starts.
    const float k = placed_ && sharpness > 0.0f && std::isfinite(sharpness)
                        ? 1.0f - std::exp(-sharpness * dt)
                        : 1.0f;
    // Never cleared, so a crew that empties and refills is eased toward.
    placed_ = true;
    const platform::Vector3 p = own.Position();
    own.Position(p + (m - p) * k);
}

void CrewFocus::Reflect(platform::Reflector<CrewFocus>& r) {
    r.Field("crew", &CrewFocus::crew, "the crew whose followers are watched")
        .Field("height", &CrewFocus::height, "height above the followers' feet, world units",
               "world units")
        .Field("sharpness", &CrewFocus::sharpness,
               "how fast it closes on a new middle, per second (0: at once)");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CrewFocus)
