/*
 * Registers the fields of a timed method call. The parameters are separate fields stored side by
 * side; the receiving method's argument kind decides which one is used when the event fires.
 */
#include "platform/anim/AnimationEvent.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimationEvent::Reflect(Reflector<AnimationEvent>& r) {
    r.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("component", &AnimationEvent::component)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("boolParameter", &AnimationEvent::boolParameter);
}

PLATFORM_REGISTER_TYPE(platform::AnimationEvent)
