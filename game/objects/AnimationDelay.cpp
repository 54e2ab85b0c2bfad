/*
 * A one-shot start-up step that sets one animator float and is then gone.
 */
#include "game/objects/AnimationDelay.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void AnimationDelay::OnStart() {
    if (auto* animator = Owner().GetComponent<platform::Animator>())
        animator->SetFloat("Offset", platform::Random::Range(0.0f, 1.0f));
    // Destroys the component, not its Owner(), so the animated object lives on; this happens even
    // without an animator.
    platform::Engine::Current().Destroy(*this);
}

void AnimationDelay::Reflect(platform::Reflector<AnimationDelay>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::AnimationDelay)
