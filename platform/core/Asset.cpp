/*
 * Registers the asset base type with reflection, exposing no fields of its own.
 */
#include "platform/core/Asset.h"

#include "platform/core/TypeBuilder.h"

void platform::Asset::Reflect(Reflector<Asset>&) {}

PLATFORM_REGISTER_TYPE(platform::Asset)
