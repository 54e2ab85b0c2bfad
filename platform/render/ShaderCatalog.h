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
    /// Property name ("_Color").
    std::string name;
    /// Which of the values below applies.
    ShaderPropertyKind kind = ShaderPropertyKind::Color;
    /// Default of a colour property.
    Color color = Color::White();
    /// Default of a number property.
    float number = 0.0f;
    /// Built-in texture name for "builtin:<name>".
    std::string texture;
};

/// How a shader's output meets what is already drawn.
enum class BlendMode : int32_t { Opaque, Alpha, Additive };

/// The built-in shaders by name: the properties they offer and how they draw.
struct ShaderInfo {
    /// Name materials use.
    std::string name;
    /// How it blends.
    BlendMode blend = BlendMode::Opaque;
    /// Opaque shaders turn to alpha blending when the main colour's alpha is below 1.
    bool fadesWithAlpha = false;
    /// The colour each renderer may vary without leaving an instanced batch ("_Color",
    /// "_Tint"); empty when every property is shared.
    std::string instanceColor;
    /// What it offers, with defaults.
    std::vector<ShaderProperty> properties;

    /// The property of that name, or null.
    const ShaderProperty* Find(std::string_view property) const;
};

class ShaderCatalog {
public:
    /// "Lit", "Unlit", "Water", "Decal", "Particles"; null for any other name.
    static const ShaderInfo* Find(std::string_view name);
    /// The shader materials fall back to: "Lit".
    static const ShaderInfo& Default();
    /// Every built-in shader.
    static const std::vector<ShaderInfo>& All();
};

}  // namespace platform
