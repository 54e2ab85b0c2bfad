#include "game/objects/TakeScript.h"

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

namespace {
// Only a follower of the crew picks a character up: not the character's own body, which its
// trigger surrounds, nor another character still waiting beside it.
bool InCrew(const CrewController& crew, const PathFollower* toucher) {
    if (!toucher) return false;
    for (const auto& guy : crew.GetGuys())
        if (guy.Get() == toucher) return true;
    return false;
}
}  // namespace

void TakeScript::OnStart() {
    follower = Owner().GetComponentInParent<PathFollower>();
    if (PathFollower* f = follower.Get()) f->IsWaiting(true);
    Owner().Layer(kWaitingLayer);
}

void TakeScript::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().CompareTag("Follower") || toRemove) return;
    platform::Engine& engine = platform::Engine::Current();
    CrewController* crew = engine.FindFirst<CrewController>();
    if (crew && !InCrew(*crew, other.Owner().GetComponentInParent<PathFollower>())) return;
    Owner().Layer(kCrewLayer);
    if (crew) crew->AddGuy(follower.Get());
    engine.Destroy(*this);
    toRemove = true;
}

void TakeScript::Reflect(platform::Reflector<TakeScript>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::TakeScript)
