/*
 * Describes an animator transition to the reflection system and registers its type. States and the
 * trigger are referred to by name, so renaming a state or parameter means changing the transitions
 * that mention it too.
 */
#include "platform/anim/AnimatorTransition.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorTransition::Reflect(Reflector<AnimatorTransition>& r) {
    r.Field("from", &AnimatorTransition::from, "name of the state it leaves; empty: any state")
        .Field("to", &AnimatorTransition::to, "name of the state it enters")
        .Field("trigger", &AnimatorTransition::trigger,
               "name of a trigger parameter; empty: none needed")
        .Field("onClipEnd", &AnimatorTransition::onClipEnd,
               "needs the current clip to have reached its end")
        .Field("conditions", &AnimatorTransition::conditions,
               "tests of float, bool or int parameters");
}

PLATFORM_REGISTER_TYPE(platform::AnimatorTransition)
