#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

enum class ShaderPropertyKind : int32_t { Color, Float, Texture };

/// One property a shader offers, with the value it has when a material does not set it.
struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Color;
    Color color = Color::White();
    float number = 0.0f;
    /// Built-in texture name for "builtin:<name>".
    std::string texture;
};

/// How a shader's output meets what is already drawn.
enum class BlendMode : int32_t { Opaque, Alpha, Additive };

/// The built-in shaders by name: the properties they offer and how they draw.
struct ShaderInfo {
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    /// Opaque shaders turn to alpha blending when the main colour's alpha is below 1.
    bool fadesWithAlpha = false;
    /// The colour each renderer may vary without leaving an instanced batch ("_Color",
    /// "_Tint"); empty when every property is shared.
    std::string instanceColor;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* Find(std::string_view property) const;
};

class ShaderCatalog {
public:
    /// "Lit", "Unlit", "Water", "Decal", "Particles"; null for any other name.
    static const ShaderInfo* Find(std::string_view name);
    /// The shader materials fall back to: "Lit".
    static const ShaderInfo& Default();
    static const std::vector<ShaderInfo>& All();
};

}  // namespace platform
