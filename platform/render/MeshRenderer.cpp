/*
 * Registers the renderer type for reflection, with no fields listed.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/TypeBuilder.h"

void platform::MeshRenderer::Reflect(platform::Reflector<MeshRenderer>&) {}

PLATFORM_REGISTER_TYPE(platform::MeshRenderer)
