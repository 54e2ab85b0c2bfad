#pragma once

#include "platform/render/Renderer.h"

namespace platform {

/// A character's body. Drawn rigidly at its object's pose (the crew's bodies are simple
/// shapes moved by their animators); casts a blob shadow by default.
class SkinnedMeshRenderer final : public Renderer {
    PLATFORM_OBJECT(SkinnedMeshRenderer, Renderer)

    SkinnedMeshRenderer() { blobShadowRadius = 0.45f; }
};

}  // namespace platform
