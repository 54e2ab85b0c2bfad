/*
 * Gives the reflection system text names for a transition's two end states and for the trigger,
 * clip end and conditions that gate it.
 */
#include "platform/anim/AnimatorTransition.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorTransition::Reflect(Reflector<AnimatorTransition>& r) {
    r.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("onClipEnd", &AnimatorTransition::onClipEnd)
        .Field("conditions", &AnimatorTransition::conditions);
}

PLATFORM_REGISTER_TYPE(platform::AnimatorTransition)
