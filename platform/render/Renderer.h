#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Draws a mesh with a material at its object's pose while enabled.
///
/// Materials: `sharedMaterial` is the asset the renderer was given and may be used by many.
/// GetMaterial() makes a private copy on first access and returns it from then on, so
/// changing it never changes another renderer; the shared material is never touched.
class Renderer : public Component {
    PLATFORM_OBJECT(Renderer, Component)

    /// The material as given (shared with other renderers).
    Ref<Material> sharedMaterial;
    /// The mesh drawn.
    Ref<Mesh> mesh;
    /// Radius in world units of the soft blob shadow drawn under the renderer; 0: none.
    float blobShadowRadius = 0.0f;
    /// Whether the mesh casts a shadow from the sun into the shadow map (characters never
    /// do: they have blob shadows).
    bool castShadows = true;

    ~Renderer() override;

    /// The renderer's own material: copied from the shared one on first access (a white
    /// "Lit" material when there is none), then returned unchanged.
    Material& GetMaterial();
    /// The shared material, or null.
    Material* SharedMaterial() const { return sharedMaterial.Get(); }
    /// Uses `material` as the shared material and drops the private copy, if any.
    void SetSharedMaterial(Material* material);
    /// Hands the renderer a material it owns from now on (an explicit copy); it is drawn
    /// and returned by GetMaterial(). Null drops the private material.
    void SetMaterial(std::unique_ptr<Material> material);
    /// Whether GetMaterial() or SetMaterial() gave the renderer its own material.
    bool HasOwnMaterial() const { return own_ != nullptr; }
    /// What is drawn: the own material, else the shared one, else null.
    Material* DrawMaterial() const { return own_ ? own_.get() : sharedMaterial.Get(); }

    /// World-space box around the mesh at the object's pose (empty at the position when
    /// there is no mesh).
    Bounds WorldBounds() const;

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> own_;
};

}  // namespace platform
