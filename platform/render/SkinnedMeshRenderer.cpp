/*
 * Registers SkinnedMeshRenderer as a reflected type, adding no fields of its own.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/TypeBuilder.h"

void platform::SkinnedMeshRenderer::Reflect(platform::Reflector<SkinnedMeshRenderer>&) {}

PLATFORM_REGISTER_TYPE(platform::SkinnedMeshRenderer)
