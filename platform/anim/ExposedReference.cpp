/*
 * Lists name and value as the reflected fields of ExposedReference and registers the type.
 */
#include "platform/anim/ExposedReference.h"

#include "platform/core/TypeBuilder.h"

void platform::ExposedReference::Reflect(Reflector<ExposedReference>& r) {
    r.Field("name", &ExposedReference::name).Field("value", &ExposedReference::value);
}

PLATFORM_REGISTER_TYPE(platform::ExposedReference)
