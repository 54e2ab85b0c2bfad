#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/render/Texture.h"

namespace platform {

/// A named texture of a material ("_MainTex", "_ShadowTex"); none means the shader's default.
struct MaterialTextureProperty {
    PLATFORM_STRUCT(MaterialTextureProperty)
    /// Property name as shaders spell it.
    std::string name;
    /// The texture, or none.
    Ref<Texture> value;
};

}  // namespace platform
