/*
 * Keeps a decal in the current RenderScene while it is enabled and supplies its material and the
 * matrix of its projection box.
 */
#include "platform/render/DecalProjector.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

DecalProjector::~DecalProjector() = default;

void DecalProjector::SetMaterial(Material* shared) {
    material = shared;
    // GetMaterial prefers the owned material, so keeping it would hide the shared one just set.
    own_.reset();
}

void DecalProjector::SetMaterial(std::unique_ptr<Material> copy) {
    // `material` stays as it was, so a null copy falls back to it.
    own_ = std::move(copy);
}

// With the default size (1, 2, 1) the unit box is scaled to y -1..1, then moved down by 1 to span
// -2..0.
Matrix4x4 DecalProjector::VolumeToWorld() const {
    // The box hangs below the object: its top face passes through the object's position.
    const Matrix4x4 local =
        Matrix4x4::Translate({0.0f, -size.y * 0.5f, 0.0f}) * Matrix4x4::Scale(size);
    return GetTransform().DrawnLocalToWorld() * local;
}

void DecalProjector::OnEnable() {
    onCharacter_ = Owner().GetComponentInParent<SkinnedMeshRenderer>() != nullptr;
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
}

void DecalProjector::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
}

void DecalProjector::Reflect(Reflector<DecalProjector>& r) {
    r.Field("material", &DecalProjector::material, "the material as given (possibly shared)")
        .Field("size", &DecalProjector::size,
               "width (x), projection depth (y) and length (z) of the box in local units",
               "world units")
        .Field("fadeFactor", &DecalProjector::fadeFactor, "overall opacity, 0..1");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::DecalProjector)
