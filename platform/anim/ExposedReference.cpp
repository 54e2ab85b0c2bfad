/*
 * Describes a named reference to the reflection system and registers its type; TimelinePlayer
 * looks these up by exact name.
 */
#include "platform/anim/ExposedReference.h"

#include "platform/core/TypeBuilder.h"

void platform::ExposedReference::Reflect(Reflector<ExposedReference>& r) {
    r.Field("name", &ExposedReference::name, "the name a timeline uses")
        .Field("value", &ExposedReference::value,
               "the object it stands for (a virtual camera, or an object carrying one)");
}

PLATFORM_REGISTER_TYPE(platform::ExposedReference)
