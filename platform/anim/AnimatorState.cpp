/*
 * Gives the reflection system text names for a state's clip, playback rate and optional cycle
 * offset, alongside its own name.
 */
#include "platform/anim/AnimatorState.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorState::Reflect(Reflector<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("cycleOffsetParameter", &AnimatorState::cycleOffsetParameter);
}

PLATFORM_REGISTER_TYPE(platform::AnimatorState)
