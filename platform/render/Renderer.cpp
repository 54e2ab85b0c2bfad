/*
 * Places a mesh and its material in the current RenderScene from OnEnable() until OnDisable(), and
 * computes the world box around the mesh. The material sits in two slots: the shared reference and
 * a private one that wins when set. GetMaterial() fills the private slot on demand, while
 * SetSharedMaterial() empties it.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderScene.h"

namespace platform {

Renderer::~Renderer() = default;

Material& Renderer::GetMaterial() {
    // Even a caller that only reads leaves a private material behind, after which DrawMaterial()
    // stops returning the shared one.
    if (!own_) {
        if (Material* shared = sharedMaterial.Get()) {
            own_ = shared->Copy();
        } else {
            own_ = std::make_unique<Material>("Lit", Owner().Name() + " (Instance)");
        }
    }
    return *own_;
}

void Renderer::SetSharedMaterial(Material* material) {
    sharedMaterial = material;
    // Destroys the private material, so references from an earlier GetMaterial() call end here.
    own_.reset();
}

void Renderer::SetMaterial(std::unique_ptr<Material> material) {
    own_ = std::move(material);
}

Bounds Renderer::WorldBounds() const {
    const Transform& t = GetTransform();
    const Mesh* m = mesh.Get();
    if (!m) return Bounds(t.Position(), Vector3::Zero());
    const Bounds& local = m->LocalBounds();
    const Matrix4x4 world = t.LocalToWorld();
    // Box of the transformed box: centre moved, extents through the absolute matrix.
    const Vector3 c = world.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    // Absolute values make the contributions add up whatever their sign: a quarter turn about z
    // takes extents (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row) {
        ext[row] = std::fabs(world(row, 0)) * e.x + std::fabs(world(row, 1)) * e.y +
                   std::fabs(world(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

void Renderer::OnEnable() {
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
}

void Renderer::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
}

void Renderer::Reflect(Reflector<Renderer>& r) {
    r.Field("sharedMaterial", &Renderer::sharedMaterial,
            "the material as given (shared with other renderers)")
        .Field("mesh", &Renderer::mesh, "the mesh drawn")
        .Field("blobShadowRadius", &Renderer::blobShadowRadius,
               "radius in world units of the soft blob shadow drawn under the renderer; 0: none",
               "world units")
        .Field("castShadows", &Renderer::castShadows,
               "whether the mesh casts a shadow from the sun into the shadow map (characters never "
               "do: they have blob shadows)");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Renderer)
