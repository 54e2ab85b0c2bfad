#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace platform {

/// Projects a material straight down its object's local -y axis onto whatever lies below
/// inside a box: `size.x` by `size.z` across, `size.y` deep, hanging from the object's
/// position. The material's shader is normally "Decal" ("_Tint" times "_ShadowTex").
class DecalProjector final : public Component {
    PLATFORM_OBJECT(DecalProjector, Component)

    /// The material as given (possibly shared).
    Ref<Material> material;
    /// Width (x), projection depth (y) and length (z) of the box in local units.
    Vector3 size = Vector3(1.0f, 2.0f, 1.0f);
    /// Overall opacity, 0..1.
    float fadeFactor = 1.0f;

    ~DecalProjector() override;

    /// What is projected: the material it owns, else `material`, else null.
    Material* GetMaterial() const { return own_ ? own_.get() : material.Get(); }
    /// Projects `shared` (not owned) and drops an owned material.
    void SetMaterial(Material* shared);
    /// Takes ownership of `copy` (typically a copy of the shared one) and projects it.
    void SetMaterial(std::unique_ptr<Material> copy);

    /// Unit box (-0.5..0.5 on each axis) to world: where the projection volume lies.
    Matrix4x4 VolumeToWorld() const;
    /// Whether it hangs from a character (a skinned mesh on its object or above it) as seen
    /// when it was last enabled; frame statistics count such decals with the crowd.
    bool OnCharacter() const { return onCharacter_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> own_;
    bool onCharacter_ = false;
};

}  // namespace platform
