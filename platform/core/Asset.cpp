#include "platform/core/Asset.h"

#include "platform/core/TypeBuilder.h"

void platform::Asset::Reflect(platform::Reflector<Asset>&) {}

PLATFORM_REGISTER_TYPE(platform::Asset)
