/*
 * Turns an obstacle contact into a crew removal: the trigger callback finds the controller,
 * filters by tag, searches up the hierarchy for the follower and passes it to the controller.
 */
#include "game/objects/ObstacleHit.h"

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/Transform.h"
#include "platform/log/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void ObstacleHit::OnTriggerEnter(platform::Collider& other) {
    // The result is kept in the field, so the search repeats only while the reference is empty.
    if (!controller) controller = platform::Engine::Current().FindFirst<CrewController>();
    if (!other.Owner().CompareTag("Obstacle")) return;
    CrewController* crew = controller.Get();
    if (!crew) return;
    PathFollower* guy = Owner().GetComponentInParent<PathFollower>();
    // Which obstacle took whom, and when: what a level's tuning is measured by.
    if (guy && platform::Trace::Active()) {
        const platform::SceneObject& o = other.Owner();
        const platform::Transform* parent = o.GetTransform().Parent();
        std::string name = o.Name();
        // Only a root parent is prefixed; an obstacle nested deeper reports its bare name.
        if (parent && parent->Parent() == nullptr) name = parent->Owner().Name() + "/" + name;
        // Emitted before RemoveGuy, so the count is the crew's size before this hit.
        platform::Trace::Emit("hit", {{"obstacle", name}, {"followers", crew->getCrewSize()}});
    }
    crew->RemoveGuy(guy);
}

void ObstacleHit::Reflect(platform::Reflector<ObstacleHit>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::ObstacleHit)
