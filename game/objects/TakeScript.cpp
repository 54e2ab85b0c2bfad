#include "game/objects/TakeScript.h"

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void TakeScript::OnStart() {
    follower = Owner().GetComponentInParent<PathFollower>();
    if (PathFollower* f = follower.Get()) f->IsWaiting(true);
    Owner().Layer(kWaitingLayer);
}

void TakeScript::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().CompareTag("Follower") || toRemove) return;
    Owner().Layer(kCrewLayer);
    platform::Engine& engine = platform::Engine::Current();
    if (CrewController* crew = engine.FindFirst<CrewController>()) crew->AddGuy(follower.Get());
    engine.Destroy(*this);
    toRemove = true;
}

void TakeScript::Reflect(platform::Reflector<TakeScript>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::TakeScript)
