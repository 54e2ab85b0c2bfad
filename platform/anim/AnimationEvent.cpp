/*
 * Makes the fields of an animation event known to the reflection system by name, each with a short
 * description, and registers the type.
 */
#include "platform/anim/AnimationEvent.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimationEvent::Reflect(Reflector<AnimationEvent>& r) {
    // Only time carries a unit. The four parameter fields stand side by side because the called
    // method's own argument kind decides which of them is used.
    r.Field("time", &AnimationEvent::time, "seconds from the start of the clip", "s")
        .Field("function", &AnimationEvent::function, "name of the reflected method to call")
        .Field("component", &AnimationEvent::component,
               "registered type name of the receiving component; empty: every component with the "
               "method")
        .Field("intParameter", &AnimationEvent::intParameter, "argument for methods taking an int")
        .Field("floatParameter", &AnimationEvent::floatParameter,
               "argument for methods taking a float")
        .Field("stringParameter", &AnimationEvent::stringParameter,
               "argument for methods taking a string")
        .Field("boolParameter", &AnimationEvent::boolParameter,
               "argument for methods taking a bool");
}

PLATFORM_REGISTER_TYPE(platform::AnimationEvent)
