/*
 * Stores a shader name and lists of named values, answers reads by falling back from the
 * material's own value to the shader's default, and reduces it all to one number for grouping
 * draws. Reads go through FindIn() first and then Shader(), which looks the name up in
 * ShaderCatalog on each call. Writes through the setters, CopyPropertiesFrom() and OnLoaded() end
 * in Changed(), which raises version_. BatchKey() compares that counter with the one saved beside
 * its cached key, so a write that skips Changed() leaves the old key in use.
 */
#include "platform/render/Material.h"

#include <cstring>
#include <functional>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Linear scan that returns the first entry with the name. The pointer goes into the vector itself,
// so it is good only until an entry is added or removed.
template <class List>
auto* FindIn(List& list, std::string_view name) {
    for (auto& p : list) {
        if (p.name == name) return &p;
    }
    // The cast gives both returns the same type, which `auto*` needs, and keeps the pointer const
    // for a const list.
    return static_cast<decltype(&list[0])>(nullptr);
}

// The result depends on the order of calls, since each step shifts and adds the hash so far:
// mixing a then b differs from b then a.
uint64_t Mix(uint64_t h, uint64_t v) {
    // FNV-style mixing is plenty for grouping draws; equal keys are verified by content.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the bit pattern, not the numeric value, so 0.5 and 0.25 stay apart where a cast to integer
// would make both 0. 0.0 and -0.0 hash differently.
uint64_t HashFloat(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

Material::Material(std::string shaderName, std::string name) {
    Name(std::move(name));
    SetShader(std::move(shaderName));
}

// The caller owns the result. Textures are copied as references, so both materials point at the
// same Texture objects.
std::unique_ptr<Material> Material::Copy() const {
    auto copy = std::make_unique<Material>();
    copy->Name(Name() + " (Instance)");
    copy->CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& source) {
    // Copying onto itself changes nothing, so the version stays and the cached batch key remains
    // usable.
    if (&source == this) return;
    shader = source.shader;
    colors = source.colors;
    floats = source.floats;
    textures = source.textures;
    Changed();
}

const ShaderInfo& Material::Shader() const {
    const ShaderInfo* info = ShaderCatalog::Find(shader);
    return info ? *info : ShaderCatalog::Default();
}

// An unknown name is still stored, and Shader() falls back at each read. Describe() runs before
// the move because the message needs `name` intact.
void Material::SetShader(std::string name) {
    if (!ShaderCatalog::Find(name)) {
        Console::Error(Describe() + ": unknown shader '" + name + "', drawn as 'Lit'");
    }
    shader = std::move(name);
    Changed();
}

bool Material::HasProperty(std::string_view property) const {
    // A match of any kind counts here, while the typed getters accept a shader default only of
    // their own kind.
    if (Shader().Find(property)) return true;
    return FindIn(colors, property) || FindIn(floats, property) || FindIn(textures, property);
}

Color Material::GetColor(std::string_view property) const {
    if (const auto* p = FindIn(colors, property)) return p->value;
    const ShaderProperty* d = Shader().Find(property);
    // The kind is checked because a shader may declare the name as a number or texture; its colour
    // field is then ignored and white is returned.
    return d && d->kind == ShaderPropertyKind::Color ? d->color : Color::White();
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (auto* p = FindIn(colors, property)) {
        p->value = value;
    } else {
        colors.push_back({std::string(property), value});
    }
    Changed();
}

float Material::GetFloat(std::string_view property) const {
    if (const auto* p = FindIn(floats, property)) return p->value;
    const ShaderProperty* d = Shader().Find(property);
    return d && d->kind == ShaderPropertyKind::Float ? d->number : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindIn(floats, property)) {
        p->value = value;
    } else {
        floats.push_back({std::string(property), value});
    }
    Changed();
}

Texture* Material::GetTexture(std::string_view property) const {
    if (const auto* p = FindIn(textures, property)) return p->value.Get();
    return nullptr;
}

void Material::SetTexture(std::string_view property, Texture* value) {
    if (auto* p = FindIn(textures, property)) {
        // A null value keeps the entry in the list: GetTexture() then returns null, but
        // HasProperty() still finds the name.
        p->value = value;
    } else {
        textures.push_back({std::string(property), Ref<Texture>(value)});
    }
    Changed();
}

BlendMode Material::EffectiveBlend() const {
    const ShaderInfo& info = Shader();
    // The alpha tested is that of "_Color", whatever the shader's instance colour is. An alpha of
    // 0.5 turns a fading opaque shader to Alpha, while 1.0 leaves it Opaque; other blend modes
    // pass through unchanged.
    if (info.blend == BlendMode::Opaque && info.fadesWithAlpha && GetColor().a < 0.999f) {
        return BlendMode::Alpha;
    }
    return info.blend;
}

Color Material::InstanceColor() const {
    const ShaderInfo& info = Shader();
    return info.instanceColor.empty() ? Color::White() : GetColor(info.instanceColor);
}

// keyVersion_ starts at 0 and version_ at 1, so the first call computes the key; later calls
// return it until a change raises the version.
uint64_t Material::BatchKey() const {
    // Translucency counts too: a fading copy must leave its opaque batch.
    if (keyVersion_ == version_) return batchKey_;
    const ShaderInfo& info = Shader();
    // Hashes the name of the resolved shader, not the stored string, so materials with different
    // unknown names share the fallback's hash.
    uint64_t h = std::hash<std::string>{}(info.name);
    h = Mix(h, static_cast<uint64_t>(EffectiveBlend()));
    for (const auto& c : colors) {
        // Leaving out the instance colour lets materials that differ only in it share a key. Its
        // alpha can still count through EffectiveBlend() above.
        if (c.name == info.instanceColor) continue;
        h = Mix(h, std::hash<std::string>{}(c.name));
        for (int i = 0; i < 4; ++i)
            h = Mix(h, HashFloat(c.value[i]));
    }
    for (const auto& f : floats) {
        h = Mix(h, std::hash<std::string>{}(f.name));
        h = Mix(h, HashFloat(f.value));
    }
    for (const auto& t : textures) {
        h = Mix(h, std::hash<std::string>{}(t.name));
        const ObjectId id = t.value.Id();
        // Packs both parts of the id into one value: index 3 with generation 2 becomes
        // 0x300000002.
        h = Mix(h, (uint64_t(id.index) << 32) | id.generation);
    }
    batchKey_ = h;
    keyVersion_ = version_;
    return h;
}

// Loaded data fills the fields without going through SetShader(), so the name is checked here and
// the version raised to drop any key computed earlier.
void Material::OnLoaded() {
    if (!ShaderCatalog::Find(shader)) {
        Console::Error(Describe() + ": unknown shader '" + shader + "', drawn as 'Lit'");
    }
    Changed();
}

// The asset path is preferred to the name; with neither, the bare type name is used.
std::string Material::Describe() const {
    if (!AssetPath().empty()) return "Material '" + AssetPath() + "'";
    if (!Name().empty()) return "Material '" + Name() + "'";
    return "Material";
}

// Exposes just the stored settings; the version and cached key are working state that Changed()
// and BatchKey() maintain.
void Material::Reflect(Reflector<Material>& r) {
    r.Field("shader", &Material::shader,
            "shader name: \"Lit\", \"Unlit\", \"Water\", \"Decal\" or \"Particles\"")
        .Field("colors", &Material::colors, "colours set on this material")
        .Field("floats", &Material::floats, "numbers set on this material")
        .Field("textures", &Material::textures, "textures set on this material");
}

void MaterialColorProperty::Reflect(Reflector<MaterialColorProperty>& r) {
    r.Field("name", &MaterialColorProperty::name, "property name as shaders spell it")
        .Field("value", &MaterialColorProperty::value, "the colour");
}
void MaterialFloatProperty::Reflect(Reflector<MaterialFloatProperty>& r) {
    r.Field("name", &MaterialFloatProperty::name, "property name as shaders spell it")
        .Field("value", &MaterialFloatProperty::value, "the value");
}
void MaterialTextureProperty::Reflect(Reflector<MaterialTextureProperty>& r) {
    r.Field("name", &MaterialTextureProperty::name, "property name as shaders spell it")
        .Field("value", &MaterialTextureProperty::value, "the texture, or none");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Material)
PLATFORM_REGISTER_TYPE(platform::MaterialColorProperty)
PLATFORM_REGISTER_TYPE(platform::MaterialFloatProperty)
PLATFORM_REGISTER_TYPE(platform::MaterialTextureProperty)
