/*
 * Adds two checks to LoadChecks: one compares a material's shader and property names with
 * ShaderCatalog, the other walks a scene's object trees for renderers without a camera. Both only
 * read what they are given and put their findings in the LoadReport, as errors for materials and a
 * warning for scenes. Everything here has internal linkage and is reached through the function
 * pointers that kChecks registers during static initialisation.
 */
#include <string>
#include <vector>

#include "platform/core/NearestName.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LoadChecks.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderCatalog.h"

// Material and scene mistakes that would otherwise only show as a white or empty frame.
namespace platform {
namespace {

const char* KindName(ShaderPropertyKind kind) {
    switch (kind) {
        case ShaderPropertyKind::Color:
            return "colour";
        case ShaderPropertyKind::Float:
            return "number";
        case ShaderPropertyKind::Texture:
            return "texture";
    }
    return "other";
}

// Works for any element type with a `name`, so one function serves all three lists of a material.
// `kind` is what the list may set; each entry yields at most one error.
template <class Property>
void CheckNames(const Material& m, const ShaderInfo& shader, const std::vector<Property>& list,
                const char* field, ShaderPropertyKind kind, LoadReport& report) {
    for (size_t i = 0; i < list.size(); ++i) {
        // Path of the entry within the material: the third colour gives "colors/2/name".
        const std::string at = std::string(field) + "/" + std::to_string(i) + "/name";
        const std::string& name = list[i].name;
        // The name exists, so no suggestion is needed; only its kind can still be wrong, such as a
        // texture property listed under "floats".
        if (const ShaderProperty* p = shader.Find(name)) {
            if (p->kind != kind) {
                report.Error(m, at,
                             "'" + name + "' is a " + KindName(p->kind) + " property of shader '" +
                                 shader.name + "', not a " + KindName(kind));
            }
            continue;
        }
        NearestName nearest(name);
        std::string offered;
        for (const ShaderProperty& p : shader.properties) {
            // Only properties of the wanted kind are offered, so a suggestion never leads straight
            // into the wrong-kind error above.
            if (p.kind != kind) continue;
            nearest.Offer(p.name);
            if (!offered.empty()) offered += ", ";
            offered += p.name;
        }
        const std::string known = " (" + std::string(KindName(kind)) + " properties: " +
                                  (offered.empty() ? std::string("none") : offered) + ")";
        if (name.empty()) {
            report.Error(m, at,
                         "missing \"name\": the " + std::string(KindName(kind)) +
                             " property of shader '" + shader.name + "' to set" + known);
            continue;
        }
        report.Error(
            m, at,
            "shader '" + shader.name + "' has no property '" + name + "'" + nearest.Hint() + known);
    }
}

// The cast is unchecked and relies on this function being registered for Material::StaticType()
// only.
void CheckMaterial(const Object& object, LoadReport& report) {
    const auto& m = static_cast<const Material&>(object);
    const ShaderInfo* shader = ShaderCatalog::Find(m.shader);
    if (!shader) {
        NearestName nearest(m.shader);
        std::string all;
        for (const ShaderInfo& s : ShaderCatalog::All()) {
            nearest.Offer(s.name);
            if (!all.empty()) all += ", ";
            all += s.name;
        }
        report.Error(
            m, "shader",
            "unknown shader '" + m.shader + "'" + nearest.Hint() + " (shaders: " + all + ")");
        // Without a shader there is no property list to compare the names with.
        return;
    }
    CheckNames(m, *shader, m.colors, "colors", ShaderPropertyKind::Color, report);
    CheckNames(m, *shader, m.floats, "floats", ShaderPropertyKind::Float, report);
    CheckNames(m, *shader, m.textures, "textures", ShaderPropertyKind::Texture, report);
}

// What the walk has found so far. The renderer is kept as a pointer because the warning names it
// and its owner; for the camera, its presence is enough.
struct Sight {
    const Renderer* renderer = nullptr;
    bool camera = false;
};

// Depth first, an object's own components before its children, keeping the first renderer met.
// Enabled state is not consulted, so a disabled camera counts as well.
void Look(const SceneObject& o, Sight& s) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        if (!s.renderer) s.renderer = dynamic_cast<const Renderer*>(&c);
        s.camera = s.camera || dynamic_cast<const Camera*>(&c);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Look(o.Child(i), s);
}

// One Sight is shared by all roots, so a camera under one root covers renderers under another. A
// scene without renderers needs no camera and passes.
void CheckSceneHasCamera(std::span<SceneObject* const> roots, LoadReport& report) {
    Sight s;
    for (const SceneObject* r : roots)
        Look(*r, s);
    if (!s.renderer || s.camera) return;
    report.Warning(*s.renderer, "",
                   "the scene draws ('" + s.renderer->Owner().Name() + "' has a " +
                       s.renderer->Type().name +
                       ") but holds no platform::Camera, so none of it is seen");
}

// The variable exists for its initialiser, which does the registering. Because of the &&, the
// scene check is added only if the first call returns true.
[[maybe_unused]] const bool kChecks = LoadChecks::Add(Material::StaticType(), &CheckMaterial) &&
                                      LoadChecks::AddSceneCheck(&CheckSceneHasCamera);

}  // namespace
}  // namespace platform
