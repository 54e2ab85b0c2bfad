#pragma once

#include "platform/render/Renderer.h"

namespace platform {

/// A rigid mesh: props, track pieces, water, floors.
class MeshRenderer final : public Renderer {
    PLATFORM_OBJECT(MeshRenderer, Renderer)
};

}  // namespace platform
