/*
 * Reports a follower to the crew controller when it enters an obstacle's trigger.
 */
#include "game/objects/ObstacleHit.h"

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void ObstacleHit::OnTriggerEnter(platform::Collider& other) {
    // The controller is looked up on first contact and then kept; while none is found, each new
    // contact searches again.
    if (!controller) controller = platform::Engine::Current().FindFirst<CrewController>();
    if (!other.Owner().CompareTag("Obstacle")) return;
    CrewController* crew = controller.Get();
    if (!crew) return;
    crew->RemoveGuy(Owner().GetComponentInParent<PathFollower>());
}

void ObstacleHit::Reflect(platform::Reflector<ObstacleHit>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::ObstacleHit)
