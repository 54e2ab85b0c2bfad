/*
 * Describes an animator state to the reflection system and registers its type. The cycle offset is
 * held as a parameter name, not a number, so the starting point can differ between animators
 * sharing one controller.
 */
#include "platform/anim/AnimatorState.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorState::Reflect(Reflector<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name, "unique within the controller")
        .Field("clip", &AnimatorState::clip,
               "the clip played while in this state; none: the state animates nothing")
        .Field("speed", &AnimatorState::speed,
               "playback rate (1 normal, 0 frozen; negative values count as 0)")
        .Field("cycleOffsetParameter", &AnimatorState::cycleOffsetParameter,
               "optional float parameter: on entry the clip starts at that fraction (0..1) of its "
               "length");
}

PLATFORM_REGISTER_TYPE(platform::AnimatorState)
