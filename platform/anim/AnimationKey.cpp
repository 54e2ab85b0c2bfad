/*
 * Registers a key's time and value as stored fields for reflection.
 */
#include "platform/anim/AnimationKey.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimationKey::Reflect(Reflector<AnimationKey>& r) {
    r.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

PLATFORM_REGISTER_TYPE(platform::AnimationKey)
