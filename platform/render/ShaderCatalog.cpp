/*
 * Holds the fixed table of built-in shaders and answers lookups in it by name. Build makes the
 * table once, on the first call to All, and both Find and Default read it through All. Lookups are
 * linear and compare names exactly, including case. The table is const and lives until the program
 * ends, so the pointers and references handed out stay valid while it runs.
 */
#include "platform/render/ShaderCatalog.h"

namespace platform {

namespace {

// Each of these three helpers sets the kind together with the one default value that kind uses;
// the other value fields keep their initial values.
ShaderProperty ColorProp(std::string name, Color c) {
    ShaderProperty p;
    p.name = std::move(name);
    p.kind = ShaderPropertyKind::Color;
    p.color = c;
    return p;
}
ShaderProperty FloatProp(std::string name, float v) {
    ShaderProperty p;
    p.name = std::move(name);
    p.kind = ShaderPropertyKind::Float;
    p.number = v;
    return p;
}
ShaderProperty TextureProp(std::string name, std::string builtin) {
    ShaderProperty p;
    p.name = std::move(name);
    p.kind = ShaderPropertyKind::Texture;
    p.texture = std::move(builtin);
    return p;
}

// Entries are filled by position: name, blend mode, fadesWithAlpha, instanceColor, properties. A
// reordered field in ShaderInfo must be reordered here too. A non-empty instanceColor has to match
// the name of a colour property in the same entry, as "_Tint" does for "Decal".
std::vector<ShaderInfo> Build() {
    std::vector<ShaderInfo> all;
    // Must stay first, because Default() returns the front entry.
    all.push_back({"Lit",
                   BlendMode::Opaque,
                   true,
                   "_Color",
                   {ColorProp("_Color", Color::White()), TextureProp("_MainTex", "white"),
                    FloatProp("_Glossiness", 0.2f)}});
    all.push_back({"Unlit",
                   BlendMode::Opaque,
                   true,
                   "_Color",
                   {ColorProp("_Color", Color::White()), TextureProp("_MainTex", "white")}});
    all.push_back({"Water",
                   BlendMode::Alpha,
                   false,
                   "",
                   {ColorProp("_DeepWater", Color(0.05f, 0.35f, 0.75f, 0.9f)),
                    ColorProp("_ShallowWater", Color(0.35f, 0.8f, 0.95f, 0.75f)),
                    FloatProp("_WaveSpeed", 1.0f), FloatProp("_WaveScale", 1.0f),
                    FloatProp("_Sparkle", 0.25f)}});
    all.push_back({"Decal",
                   BlendMode::Alpha,
                   false,
                   "_Tint",
                   {ColorProp("_Tint", Color::White()), TextureProp("_ShadowTex", "blob")}});
    all.push_back({"Particles",
                   BlendMode::Alpha,
                   false,
                   "_Color",
                   {ColorProp("_Color", Color::White()), TextureProp("_MainTex", "circle")}});
    return all;
}

}  // namespace

const ShaderProperty* ShaderInfo::Find(std::string_view property) const {
    for (const ShaderProperty& p : properties) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

const std::vector<ShaderInfo>& ShaderCatalog::All() {
    // A function-local static is built on first use, so code running during static initialisation
    // elsewhere can already call this.
    static const std::vector<ShaderInfo> all = Build();
    return all;
}

const ShaderInfo* ShaderCatalog::Find(std::string_view name) {
    for (const ShaderInfo& s : All()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const ShaderInfo& ShaderCatalog::Default() {
    return All().front();
}

}  // namespace platform
