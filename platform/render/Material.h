#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/render/MaterialColorProperty.h"
#include "platform/render/MaterialFloatProperty.h"
#include "platform/render/MaterialTextureProperty.h"
#include "platform/render/ShaderCatalog.h"

namespace platform {

class Texture;

/// A shader by name plus named colour, float and texture properties. A property the
/// material does not set reads as the shader's default. Shared by every renderer that
/// refers to it; a renderer's GetMaterial() gives it a private copy instead.
///
/// Change properties through the setters: they bump Version(), which draw batching reads.
class Material final : public Asset {
    PLATFORM_OBJECT(Material, Asset)

    /// Shader name: "Lit", "Unlit", "Water", "Decal" or "Particles".
    std::string shader = "Lit";
    /// Colours set on this material.
    std::vector<MaterialColorProperty> colors;
    /// Numbers set on this material.
    std::vector<MaterialFloatProperty> floats;
    /// Textures set on this material.
    std::vector<MaterialTextureProperty> textures;

    /// A "Lit" material with no properties set.
    Material() = default;
    /// A material of the named shader; an unknown name logs an error and draws as "Lit".
    explicit Material(std::string shaderName, std::string name = {});

    /// An independent copy with the same shader and properties, named "<name> (Instance)".
    std::unique_ptr<Material> Copy() const;
    /// Takes over the shader and every property of `source`.
    void CopyPropertiesFrom(const Material& source);

    /// The shader's description; "Lit" for an unknown name.
    const ShaderInfo& Shader() const;
    /// Switches the shader; an unknown name logs an error (drawn as "Lit").
    void SetShader(std::string name);

    /// Whether the shader offers the property or the material sets it.
    bool HasProperty(std::string_view property) const;

    /// The main colour "_Color".
    Color GetColor() const { return GetColor("_Color"); }
    /// Sets the main colour "_Color".
    void SetColor(const Color& value) { SetColor("_Color", value); }
    /// A named colour: the material's, else the shader's default, else white.
    Color GetColor(std::string_view property) const;
    /// Sets (or adds) a named colour.
    void SetColor(std::string_view property, const Color& value);
    /// A named number: the material's, else the shader's default, else 0.
    float GetFloat(std::string_view property) const;
    /// Sets (or adds) a named number.
    void SetFloat(std::string_view property, float value);
    /// A named texture, or null when neither the material nor a built-in default gives one
    /// (the GPU side then uses the shader's built-in default).
    Texture* GetTexture(std::string_view property) const;
    /// Sets (or adds) a named texture; null clears it to the shader's default.
    void SetTexture(std::string_view property, Texture* value);

    /// How this material blends as it stands now (an opaque shader fades with "_Color" alpha).
    BlendMode EffectiveBlend() const;
    /// The shader's instance colour as it stands (white when the shader has none).
    Color InstanceColor() const;
    /// Bumped by every setter.
    uint32_t Version() const { return version_; }
    /// Equal for two materials that draw the same apart from the shader's instance colour
    /// ("_Color", or "_Tint" for decals).
    uint64_t BatchKey() const;

    /// Reports an unknown shader name from data.
    void OnLoaded() override;

private:
    void Changed() { ++version_; }
    std::string Describe() const;

    uint32_t version_ = 1;
    mutable uint32_t keyVersion_ = 0;
    mutable uint64_t batchKey_ = 0;
};

}  // namespace platform
