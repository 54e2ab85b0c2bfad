#include "platform/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/MathFunctions.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

namespace {

uint64_t PointerKey(const void* p) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}

float ColumnLength(const Matrix4x4& m, int c) {
    return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

DrawListBuilder::DrawListBuilder()
    : shadowMesh_(MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {1, 0, 1}, 1)),
      decalMesh_(MeshBuilder::Make(Mesh::PRIMITIVE::BOX, {1, 1, 1})),
      defaultMaterial_(std::make_unique<Material>("Lit", "Default")),
      particleMaterial_(std::make_unique<Material>("Particles", "Default-Particles")),
      shadowMaterial_(std::make_unique<Material>("Unlit", "BlobShadow")),
      overlayMaterial_(std::make_unique<Material>("Unlit", "DebugOverlay")) {
    // Just under opaque, so the overlay always blends and each box's alpha counts.
    overlayMaterial_->SetColor(Color(1, 1, 1, 0.99f));
    shadowMesh_->Name("BlobShadowQuad");
    decalMesh_->Name("DecalVolume");
}

DrawListBuilder::~DrawListBuilder() = default;

bool DrawListBuilder::Visible(const Vector3& c, float radius) const {
    for (const auto& p : planes_) {
        const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius * len) return false;
    }
    return true;
}

void DrawListBuilder::Build(const RenderScene& scene, const Camera& camera, DrawList& out) {
    out.Clear();
    const Transform& ct = camera.GetTransform();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.inverseViewProjection = out.viewProjection.Inverse();
    out.cameraPosition = ct.Position();
    out.cameraRight = ct.Right();
    out.cameraUp = ct.Up();
    out.clearColor = camera.clearColor;
    out.clearFlags = static_cast<int32_t>(camera.clearFlags);
    out.nearClip = camera.nearClipPlane;
    out.farClip = camera.farClipPlane;
    out.wantsDepthTexture = camera.depthTextureMode == Camera::DepthTextureMode::DEPTH;

    if (const DirectionalLight* light = scene.Lights().empty() ? nullptr : scene.Lights().front()) {
        out.lightDirection = light->Direction();
        out.lightColor = light->color * Math::Clamp(light->intensity, 0.0f, 8.0f);
        out.ambientColor = light->ambientColor;
        out.shadowStrength = Math::Clamp01(light->shadowStrength);
    }

    // Gribb-Hartmann: the six clip planes are sums and differences of the matrix rows.
    const Matrix4x4& m = out.viewProjection;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            planes_[i * 2][k] = m(3, k) + m(i, k);
            planes_[i * 2 + 1][k] = m(3, k) - m(i, k);
        }
    }

    AddRenderers(scene, out);
    AddShadows(out);
    AddDecals(scene, out);
    // Transparent batches were queued by AddRenderers in back-to-front order.
    EmitBatches(DrawList::Pass::Transparent, transparent_, out);
    AddParticles(scene, out);
    AddOverlay(out);
}

void DrawListBuilder::AddOverlay(DrawList& out) {
    const std::vector<DebugOverlay::Box>& boxes = DebugOverlay::Boxes();
    if (boxes.empty()) return;
    DrawList::Batch batch;
    batch.pass = DrawList::Pass::Transparent;
    batch.mesh = decalMesh_.get();  // the unit box
    batch.material = overlayMaterial_.get();
    batch.first = static_cast<uint32_t>(out.instances.size());
    for (const DebugOverlay::Box& b : boxes) {
        const Matrix4x4 model =
            b.localToWorld * Matrix4x4::TRS(b.center, Quaternion::Identity(), b.size);
        out.instances.push_back({model, b.color});
    }
    batch.count = static_cast<uint32_t>(boxes.size());
    out.batches.push_back(batch);
}

void DrawListBuilder::AddRenderers(const RenderScene& scene, DrawList& out) {
    candidates_.clear();
    opaque_.clear();
    transparent_.clear();
    shadows_.clear();
    const Vector3 camPos = out.cameraPosition;
    const Vector3 camFwd = Vector3::Cross(out.cameraRight, out.cameraUp);
    for (const Renderer* r : scene.Renderers()) {
        const Mesh* mesh = r->mesh.Get();
        if (!mesh || mesh->indices.empty()) continue;
        const Material* mat = r->DrawMaterial();
        if (!mat) mat = defaultMaterial_.get();
        const Matrix4x4& model = r->GetTransform().LocalToWorld();
        const Bounds& lb = mesh->LocalBounds();
        const Vector3 centre = model.MultiplyPoint3x4(lb.center);
        const float scale = Math::Max(ColumnLength(model, 0),
                                      Math::Max(ColumnLength(model, 1), ColumnLength(model, 2)));
        const float radius = lb.extents.Magnitude() * scale;
        if (!Finite(centre) || !std::isfinite(radius)) continue;
        const bool crowd = dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr;

        if (r->blobShadowRadius > 0.0f && std::isfinite(r->blobShadowRadius)) {
            const Vector3 e = lb.extents;
            const float down = std::fabs(model(1, 0)) * e.x + std::fabs(model(1, 1)) * e.y +
                               std::fabs(model(1, 2)) * e.z;
            const Vector3 foot(centre.x, centre.y - down, centre.z);
            const float sr = r->blobShadowRadius * ColumnLength(model, 0);
            if (Visible(foot, sr)) shadows_.push_back({foot, sr, crowd});
        }
        if (!Visible(centre, radius)) {
            ++out.culled;
            continue;
        }
        Item item;
        item.key0 = PointerKey(mesh);
        item.key1 = mat->BatchKey();
        item.index = static_cast<uint32_t>(candidates_.size());
        candidates_.push_back({model, mat->InstanceColor(), mesh, mat, crowd});
        if (mat->EffectiveBlend() == BlendMode::Opaque) {
            opaque_.push_back(item);
        } else {
            item.depth = Vector3::Dot(centre - camPos, camFwd);
            transparent_.push_back(item);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
    });
    // Far first; equal depths keep their enabling order (std::stable_sort would allocate).
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    EmitBatches(DrawList::Pass::Opaque, opaque_, out);
}

void DrawListBuilder::EmitBatches(DrawList::Pass pass, const std::vector<Item>& items,
                                  DrawList& out) {
    // Items arrive sorted; a batch is a run of neighbours sharing mesh and material key.
    for (size_t i = 0; i < items.size();) {
        const Candidate& head = candidates_[items[i].index];
        DrawList::Batch batch;
        batch.pass = pass;
        batch.mesh = head.mesh;
        batch.material = head.material;
        batch.first = static_cast<uint32_t>(out.instances.size());
        batch.crowd = head.crowd;
        size_t j = i;
        while (j < items.size() && items[j].key0 == items[i].key0 &&
               items[j].key1 == items[i].key1) {
            const Candidate& c = candidates_[items[j].index];
            out.instances.push_back({c.model, c.color});
            batch.crowd = batch.crowd || c.crowd;
            ++j;
        }
        batch.count = static_cast<uint32_t>(j - i);
        out.batches.push_back(batch);
        i = j;
    }
}

void DrawListBuilder::AddShadows(DrawList& out) {
    if (shadows_.empty() || out.shadowStrength <= 0.0f) return;
    DrawList::Batch batch;
    batch.pass = DrawList::Pass::Shadow;
    batch.mesh = shadowMesh_.get();
    batch.material = shadowMaterial_.get();
    batch.first = static_cast<uint32_t>(out.instances.size());
    for (const Shadow& s : shadows_) {
        // Lifted a hair so it never fights with the ground it lies on.
        const Matrix4x4 model =
            Matrix4x4::TRS(s.position + Vector3(0, 0.02f, 0), Quaternion::Identity(),
                           {s.radius * 2.0f, 1.0f, s.radius * 2.0f});
        out.instances.push_back({model, Color(0, 0, 0, out.shadowStrength)});
        batch.crowd = batch.crowd || s.crowd;
    }
    batch.count = static_cast<uint32_t>(shadows_.size());
    out.batches.push_back(batch);
}

void DrawListBuilder::AddDecals(const RenderScene& scene, DrawList& out) {
    decalItems_.clear();
    decalScratch_.clear();
    decalMaterials_.clear();
    for (const DecalProjector* d : scene.Decals()) {
        const Material* mat = d->GetMaterial();
        if (!mat) continue;
        const Matrix4x4 toWorld = d->VolumeToWorld();
        const Vector3 centre = toWorld.GetPosition();
        const float radius = 0.5f * std::sqrt(ColumnLength(toWorld, 0) * ColumnLength(toWorld, 0) +
                                              ColumnLength(toWorld, 1) * ColumnLength(toWorld, 1) +
                                              ColumnLength(toWorld, 2) * ColumnLength(toWorld, 2));
        if (!Finite(centre) || !std::isfinite(radius) || !Visible(centre, radius)) continue;
        const Matrix4x4 toVolume = toWorld.Inverse();
        if (toVolume.m[15] == 0.0f) continue;  // flattened: nothing to project into
        Color tint = mat->InstanceColor();
        tint.a *= Math::Clamp01(d->fadeFactor);
        Item item;
        item.key1 = mat->BatchKey();
        item.index = static_cast<uint32_t>(decalScratch_.size());
        // Projected from a character (its shadow), for the crowd statistics.
        item.depth = d->OnCharacter() ? 1.0f : 0.0f;
        decalScratch_.push_back({toWorld, toVolume, tint});
        decalMaterials_.push_back(mat);
        decalItems_.push_back(item);
    }
    if (decalItems_.empty()) return;
    std::sort(decalItems_.begin(), decalItems_.end(),
              [](const Item& a, const Item& b) { return a.key1 < b.key1; });
    for (size_t i = 0; i < decalItems_.size();) {
        DrawList::Batch batch;
        batch.pass = DrawList::Pass::Decal;
        batch.mesh = decalMesh_.get();
        batch.material = decalMaterials_[decalItems_[i].index];
        batch.first = static_cast<uint32_t>(out.decals.size());
        size_t j = i;
        while (j < decalItems_.size() && decalItems_[j].key1 == decalItems_[i].key1) {
            out.decals.push_back(decalScratch_[decalItems_[j].index]);
            batch.crowd = batch.crowd || decalItems_[j].depth > 0.0f;
            ++j;
        }
        batch.count = static_cast<uint32_t>(j - i);
        out.batches.push_back(batch);
        i = j;
    }
}

void DrawListBuilder::AddParticles(const RenderScene& scene, DrawList& out) {
    effectItems_.clear();
    const auto& effects = scene.ParticleEffects();
    for (uint32_t i = 0; i < effects.size(); ++i) {
        const ParticleEffect* fx = effects[i];
        if (fx->ParticleCount() == 0 || fx->DrawnByUI()) continue;
        const Material* mat = fx->material.Get();
        if (!mat) mat = particleMaterial_.get();
        Item item;
        item.key1 = mat->BatchKey();
        item.index = i;
        effectItems_.push_back(item);
    }
    std::sort(effectItems_.begin(), effectItems_.end(),
              [](const Item& a, const Item& b) { return a.key1 < b.key1; });
    for (size_t i = 0; i < effectItems_.size();) {
        const ParticleEffect* headFx = effects[effectItems_[i].index];
        DrawList::Batch batch;
        batch.pass = DrawList::Pass::Particles;
        batch.mesh = shadowMesh_.get();
        batch.material = headFx->material.Get() ? headFx->material.Get() : particleMaterial_.get();
        batch.first = static_cast<uint32_t>(out.particles.size());
        size_t j = i;
        while (j < effectItems_.size() && effectItems_[j].key1 == effectItems_[i].key1) {
            const ParticleEffect* fx = effects[effectItems_[j].index];
            const float endFactor = std::isfinite(fx->endSizeFactor) ? fx->endSizeFactor : 1.0f;
            const bool local = fx->simulationSpace == ParticleEffect::SimulationSpace::Local;
            const Matrix4x4& toWorld = fx->GetTransform().LocalToWorld();
            for (const Particle& p : fx->Particles()) {
                const float t = Math::Clamp01(p.age / p.lifetime);
                Color c = p.color;
                if (fx->fadeOut) c.a *= 1.0f - t;
                const Vector3 at = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
                out.particles.push_back({at, p.size * (1.0f + (endFactor - 1.0f) * t), c});
            }
            ++j;
        }
        batch.count = static_cast<uint32_t>(out.particles.size() - batch.first);
        if (batch.count > 0) out.batches.push_back(batch);
        i = j;
    }
}

}  // namespace platform
