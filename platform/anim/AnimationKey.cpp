/*
 * Makes the time and value of a curve key known to the reflection system by name and registers the
 * type.
 */
#include "platform/anim/AnimationKey.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimationKey::Reflect(Reflector<AnimationKey>& r) {
    r.Field("time", &AnimationKey::time, "seconds from the start of the clip", "s")
        .Field("value", &AnimationKey::value,
               "value at that time; values between keys are interpolated linearly");
}

PLATFORM_REGISTER_TYPE(platform::AnimationKey)
