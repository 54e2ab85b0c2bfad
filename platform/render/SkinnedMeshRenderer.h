#pragma once

#include "platform/render/Renderer.h"

namespace platform {

/// A character's body. Drawn rigidly at its object's pose (the crew's bodies are simple
/// shapes moved by their animators); casts a blob shadow by default.
class SkinnedMeshRenderer final : public Renderer {
    PLATFORM_OBJECT(SkinnedMeshRenderer, Renderer)

    /// Characters cast a blob shadow of 0.45 units unless told otherwise.
    SkinnedMeshRenderer() { blobShadowRadius = 0.45f; }
};

}  // namespace platform
