/*
 * Turns a scene and a camera into a DrawList of instanced batches. Build first derives the camera
 * matrices, clip planes and shadow map fit, since the culling and detail choice that follow depend
 * on them. Renderers then become candidates, referred to by small sortable items, and runs of
 * items with equal keys become batches. The Add and Emit steps append to shared arrays, so their
 * call order is the draw order: casters, opaque, blob shadows, decals, transparent, particles,
 * debug overlay. The working vectors are members that are cleared and refilled by each build.
 */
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

// The address serves only to bring equal meshes together; the order it gives between different
// meshes has no meaning and can differ from run to run.
uint64_t PointerKey(const void* p) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}

// Length of the first three entries of column c, which is how far one unit along local axis c
// reaches in the world.
float ColumnLength(const Matrix4x4& m, int c) {
    return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The helper meshes and fallback materials are made once and reused by later builds. Batches hold
// plain pointers to them, so the builder has to outlive the use of any list it filled.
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

void DrawListBuilder::ShadowMapSize(int texels) {
    // Takes effect at the next shadow map fit, which derives the texel size from it.
    shadowMapSize_ = Math::Clamp(texels, 64, 4096);
}

// Sphere test against the six planes that Build stored. The planes are not normalised, so the
// radius is multiplied by the normal's length instead of dividing the distance by it. A sphere
// just outside a corner of the view can still pass, which costs a draw but loses nothing visible.
// NaN input passes too, because its comparisons are false, so callers check for finite values
// first.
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
    out.view = camera.DrawnViewMatrix();
    out.projection = camera.ProjectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.inverseViewProjection = out.viewProjection.Inverse();
    const Quaternion camRotation = ct.DrawnRotation();
    out.cameraPosition = ct.DrawnPosition();
    out.cameraRight = camRotation * Vector3::Right();
    out.cameraUp = camRotation * Vector3::Up();
    out.clearColor = camera.clearColor;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::SOLID_COLOR:
            out.clear = DrawList::ClearMode::ColourAndDepth;
            break;
        case Camera::ClearFlags::DEPTH_ONLY:
            out.clear = DrawList::ClearMode::DepthOnly;
            break;
        case Camera::ClearFlags::NOTHING:
            out.clear = DrawList::ClearMode::Nothing;
            break;
    }
    out.nearClip = camera.nearClipPlane;
    out.farClip = camera.farClipPlane;
    out.wantsDepthTexture = camera.depthTextureMode == Camera::DepthTextureMode::DEPTH;

    if (const DirectionalLight* light = scene.Lights().empty() ? nullptr : scene.Lights().front()) {
        out.lightDirection = light->Direction();
        out.lightColor = light->color * Math::Clamp(light->intensity, 0.0f, 8.0f);
        out.ambientColor = light->ambientColor;
        out.shadowStrength = Math::Clamp01(light->shadowStrength);
    }
    // DrawList::Clear leaves these two flags alone, so a reused list would otherwise carry them
    // over from its previous build.
    out.sky = false;
    out.shadowMap = false;
    if (camera.clearFlags == Camera::ClearFlags::SOLID_COLOR &&
        (camera.skyHorizonColor.a > 0.0f || camera.skyZenithColor.a > 0.0f)) {
        out.sky = true;
        out.skyHorizon = camera.skyHorizonColor.a > 0.0f ? camera.skyHorizonColor : out.clearColor;
        out.skyZenith = camera.skyZenithColor.a > 0.0f ? camera.skyZenithColor : out.clearColor;
    }

    // Pixels covered by one world unit at clip w = 1; dividing by an object's w gives its size on
    // screen. With projection(1,1) = 1 and a height of 1080 this is 540, so a unit at w = 10
    // covers 54 pixels.
    pixelsPerUnit_ =
        std::fabs(out.projection(1, 1)) * 0.5f * static_cast<float>(camera.PixelHeight());
    // Gribb-Hartmann: the six clip planes are sums and differences of the matrix rows.
    const Matrix4x4& m = out.viewProjection;
    // A point is inside when -w <= x <= w, and likewise for y and z, which gives row 3 plus row i
    // >= 0 and row 3 minus row i >= 0. The pairs come out as left/right, bottom/top and near/far.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            planes_[i * 2][k] = m(3, k) + m(i, k);
            planes_[i * 2 + 1][k] = m(3, k) - m(i, k);
        }
    }

    if (!scene.Lights().empty()) {
        const DirectionalLight& light = *scene.Lights().front();
        const float distance = light.shadowDistance;
        // When this fails shadowMap stays false, and AddRenderers then collects no casters.
        if (std::isfinite(distance) && distance > 0.0f && light.intensity > 0.0f)
            FitShadowMap(out.lightDirection, distance, out);
    }

    AddRenderers(scene, out);
    AddShadows(out);
    AddDecals(scene, out);
    // Transparent batches were queued by AddRenderers in back-to-front order.
    EmitBatches(DrawList::Pass::Transparent, transparent_, out);
    AddParticles(scene, out);
    AddOverlay(out);
}

// Fits an orthographic box along the light around the part of the view that receives shadows. It
// sets lightView_, shadowMin_ and shadowMax_ for InShadowMap, and raises out.shadowMap only at the
// very end, so an early return leaves shadows off.
void DrawListBuilder::FitShadowMap(const Vector3& lightDirection, float distance, DrawList& out) {
    const Vector3 dir = lightDirection.Normalized();
    // A unit vector has squared length 1, so less than 0.5 means the light gave no usable
    // direction.
    if (!Finite(dir) || dir.SqrMagnitude() < 0.5f) return;
    // The slice of the view from the near plane to `distance`, as world corners: view depths
    // map to clip depths through the projection's third row.
    const Matrix4x4& p = out.projection;
    // The depth is a divisor below, so it is kept above zero. The far end stays at least 0.1
    // beyond it, so the slice has volume: near 0.3, far 1000 and distance 40 give 0.3..40.
    const float nearD = Math::Max(out.nearClip, 1e-3f);
    const float farD = Math::Clamp(distance, nearD + 0.1f, Math::Max(out.farClip, nearD + 0.1f));
    Vector3 corners[8];
    Vector3 centre = Vector3::Zero();
    for (int i = 0; i < 8; ++i) {
        const float d = i < 4 ? nearD : farD;
        // Clip z divided by clip w, where w equals the view depth d in this perspective
        // projection.
        const float z = (p(2, 2) * d + p(2, 3)) / d;
        const Vector4 c = out.inverseViewProjection *
                          Vector4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, z, 1.0f);
        if (c.w == 0.0f) return;
        corners[i] = Vector3(c.x, c.y, c.z) / c.w;
        centre += corners[i];
    }
    centre = centre / 8.0f;
    // A sphere around the slice keeps the map's size, hence its texels, the same however the
    // camera turns; its centre snapped to whole texels keeps edges from crawling as it moves.
    float radius = 0.0f;
    for (const Vector3& c : corners)
        radius = Math::Max(radius, (c - centre).Magnitude());
    // Rounding up to a whole unit also absorbs the tiny float differences between frames that
    // would otherwise change the texel size.
    radius = std::ceil(radius);
    if (!std::isfinite(radius) || radius <= 0.0f) return;
    // A radius of 32 with 1024 texels gives 64 / 1024 = 0.0625 world units per texel.
    const float texel = radius * 2.0f / static_cast<float>(shadowMapSize_);
    // An up vector parallel to the view direction gives no sideways axis, so a nearly vertical sun
    // uses world forward instead.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    // Looking from the origin makes this depend on the light direction alone, so the texel grid
    // stays fixed in the world while the camera moves.
    lightView_ = Matrix4x4::LookAt(Vector3::Zero(), dir, up);
    Vector3 c = lightView_.MultiplyPoint3x4(centre);
    // With texels of 0.0625, x = 1.03 becomes floor(16.48) * 0.0625 = 1.0, and the centre moves on
    // only by whole texels.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to `distance` towards the sun still throw their shadow into the slice.
    shadowMin_ = Vector3(c.x - radius, c.y - radius, c.z - radius - distance);
    shadowMax_ = Vector3(c.x + radius, c.y + radius, c.z + radius);
    out.lightViewProjection = Matrix4x4::Ortho(shadowMin_.x, shadowMax_.x, shadowMin_.y,
                                               shadowMax_.y, shadowMin_.z, shadowMax_.z) *
                              lightView_;
    out.shadowTexelWorld = texel;
    out.shadowMapSize = shadowMapSize_;
    out.shadowMap = true;
}

// Sphere against box in light view space. The bounds belong to the last successful FitShadowMap,
// so the answer counts only while out.shadowMap is set; AddRenderers tests that flag first.
bool DrawListBuilder::InShadowMap(const Vector3& centre, float radius) const {
    const Vector3 c = lightView_.MultiplyPoint3x4(centre);
    return c.x + radius >= shadowMin_.x && c.x - radius <= shadowMax_.x &&
           c.y + radius >= shadowMin_.y && c.y - radius <= shadowMax_.y &&
           c.z + radius >= shadowMin_.z && c.z - radius <= shadowMax_.z;
}

// Appends the debug shapes as one more transparent batch of unit boxes. Build calls it last, so
// they blend over everything queued before them.
void DrawListBuilder::AddOverlay(DrawList& out) {
    const std::vector<DebugOverlay::Box>& boxes = DebugOverlay::Boxes();
    const std::vector<DebugOverlay::Line>& lines = DebugOverlay::Lines();
    if (boxes.empty() && lines.empty()) return;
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
    // A line is drawn as a thin box along it, so the overlay needs no second primitive.
    constexpr float kLineWidth = 0.04f;
    for (const DebugOverlay::Line& l : lines) {
        const Vector3 along = l.to - l.from;
        const float length = along.Magnitude();
        // Too short a line has no direction to divide out. Writing the test as a negated "greater
        // than" also rejects a NaN length.
        if (!(length > 1e-5f) || !std::isfinite(length)) continue;
        const Vector3 dir = along / length;
        const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
        const Matrix4x4 model =
            Matrix4x4::TRS((l.from + l.to) * 0.5f, Quaternion::LookRotation(dir, up),
                           Vector3(kLineWidth, kLineWidth, length));
        out.instances.push_back({model, l.color});
    }
    // Taken from the array's growth and not from the input sizes, because some lines may have been
    // skipped.
    batch.count = static_cast<uint32_t>(out.instances.size()) - batch.first;
    out.batches.push_back(batch);
}

// Culls the renderers, sorts the survivors into item lists and emits casters and opaque batches.
// Blob shadows and transparent items are only queued here, as Build emits them later to keep the
// pass order.
void DrawListBuilder::AddRenderers(const RenderScene& scene, DrawList& out) {
    candidates_.clear();
    opaque_.clear();
    casters_.clear();
    transparent_.clear();
    shadows_.clear();
    const Vector3 camPos = out.cameraPosition;
    // Right cross up is forward here: (1,0,0) x (0,1,0) = (0,0,1).
    const Vector3 camFwd = Vector3::Cross(out.cameraRight, out.cameraUp);
    for (const Renderer* r : scene.Renderers()) {
        const Mesh* mesh = r->mesh.Get();
        if (!mesh || mesh->indices.empty()) continue;
        const Material* mat = r->DrawMaterial();
        if (!mat) mat = defaultMaterial_.get();
        const Matrix4x4 model = r->GetTransform().DrawnLocalToWorld();
        const Bounds& lb = mesh->LocalBounds();
        const Vector3 centre = model.MultiplyPoint3x4(lb.center);
        // The largest axis scale keeps the sphere around the mesh under uneven scaling: scale (1,
        // 3, 1) with extents of length 2 gives radius 6.
        const float scale = Math::Max(ColumnLength(model, 0),
                                      Math::Max(ColumnLength(model, 1), ColumnLength(model, 2)));
        const float radius = lb.extents.Magnitude() * scale;
        // A NaN would slip through Visible and, as a depth, break the strict ordering that
        // std::sort requires.
        if (!Finite(centre) || !std::isfinite(radius)) continue;
        const bool crowd = dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr;

        // Tested on its own and before the mesh is culled, so a shadow can still show when the
        // body above it is out of view.
        if (r->blobShadowRadius > 0.0f && std::isfinite(r->blobShadowRadius)) {
            const Vector3 e = lb.extents;
            // Half the world height of the rotated bounds. Extents (0.5, 1, 0.5) give 1 when
            // upright and 0.5 when rolled by 90 degrees, which puts the foot at the lowest side
            // either way.
            const float down = std::fabs(model(1, 0)) * e.x + std::fabs(model(1, 1)) * e.y +
                               std::fabs(model(1, 2)) * e.z;
            const Vector3 foot(centre.x, centre.y - down, centre.z);
            const float sr = r->blobShadowRadius * ColumnLength(model, 0);
            if (Visible(foot, sr)) shadows_.push_back({foot, sr, crowd});
        }
        const bool opaque = mat->EffectiveBlend() == BlendMode::Opaque;
        // Characters keep their cheaper blob shadows; water never casts.
        const bool casts = out.shadowMap && !crowd && opaque && r->castShadows &&
                           InShadowMap(centre, radius) && mat->Shader().name != "Water";
        const bool visible = Visible(centre, radius);
        if (!visible) ++out.culled;
        // A caster outside the view is kept, because its shadow may fall inside it; it still
        // counts as culled.
        if (!visible && !casts) continue;
        Item item;
        // The slot the candidate is about to take, so this has to be read before the push_back
        // below.
        item.index = static_cast<uint32_t>(candidates_.size());
        int segments = mesh->segments;
        if (const float round = MeshDetail::RoundRadius(*mesh); round > 0.0f) {
            const Matrix4x4& vp = out.viewProjection;
            // Clip w of the centre, its depth along the view axis.
            const float w =
                vp(3, 0) * centre.x + vp(3, 1) * centre.y + vp(3, 2) * centre.z + vp(3, 3);
            if (!visible) {
                // Only in the sun's map: as many segments as its texels can show.
                segments = MeshDetail::SegmentsFor(round * scale / out.shadowTexelWorld, segments);
            } else if (w > out.nearClip * 0.5f) {
                // For a world radius of 0.5 at w = 10 with 540 pixels per unit this asks for the
                // segments of a 27 pixel radius. The test on w keeps the divisor positive for
                // objects at or behind the camera.
                segments = MeshDetail::SegmentsFor(round * scale * pixelsPerUnit_ / w, segments);
            }  // around the camera it may fill the view: full detail
        }
        candidates_.push_back({model, mat->InstanceColor(), mesh, mat, segments, crowd});
        // Depth only: one batch per mesh whatever the materials.
        if (casts) casters_.push_back(item);
        if (!visible) continue;
        // Set after the caster's copy was taken, so casters keep the default key1 and group by
        // mesh alone. Setting it earlier would split their batches by material.
        item.key1 = mat->BatchKey();
        if (opaque) {
            opaque_.push_back(item);
        } else {
            item.depth = Vector3::Dot(centre - camPos, camFwd);
            transparent_.push_back(item);
        }
    }
    // May swap the candidates' meshes for simpler ones, so it runs before the mesh keys and
    // triangle counts are read from them.
    ChooseDetail();
    for (std::vector<Item>* items : {&opaque_, &casters_, &transparent_}) {
        for (Item& item : *items)
            item.key0 = PointerKey(candidates_[item.index].mesh);
    }
    const auto byKeys = [](const Item& a, const Item& b) {
        return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
    };
    // Simplest meshes first: the large plain surfaces (ground, track) are then being shaded
    // while the detailed ones are still set up, on a rasteriser that works in the background.
    for (Item& item : opaque_)
        item.triangles = static_cast<uint32_t>(candidates_[item.index].mesh->indices.size() / 3);
    // Meshes with equal triangle counts are still kept apart by key0. Without that their items
    // could interleave and break up the runs EmitBatches looks for.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.triangles != b.triangles) return a.triangles < b.triangles;
        return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
    });
    std::sort(casters_.begin(), casters_.end(), byKeys);
    // Far first; equal depths keep their enabling order (std::stable_sort would allocate).
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    // Nothing would be drawn into the map, so it is switched off for this frame.
    if (casters_.empty()) out.shadowMap = false;
    EmitBatches(DrawList::Pass::ShadowCaster, casters_, out);
    EmitBatches(DrawList::Pass::Opaque, opaque_, out);
}

// Gives all crowd copies of one round mesh the highest detail any of them needs, so they keep
// sharing a mesh and hence a batch. Copies asking for 8, 12 and 20 segments all get 20. Other
// renderers keep their own choice.
void DrawListBuilder::ChooseDetail() {
    crowdDetail_.clear();
    for (const Candidate& c : candidates_) {
        if (!c.crowd || MeshDetail::RoundRadius(*c.mesh) <= 0.0f) continue;
        auto it = std::find_if(crowdDetail_.begin(), crowdDetail_.end(),
                               [&c](const CrowdDetail& d) { return d.mesh == c.mesh; });
        if (it == crowdDetail_.end()) {
            crowdDetail_.push_back({c.mesh, c.segments});
        } else {
            it->segments = std::max(it->segments, c.segments);
        }
    }
    for (Candidate& c : candidates_) {
        int segments = c.segments;
        if (c.crowd) {
            for (const CrowdDetail& d : crowdDetail_) {
                if (d.mesh == c.mesh) segments = d.segments;
            }
        }
        // Only ever simplifies: a request at or above the mesh's own segment count keeps the
        // original mesh.
        if (segments < c.mesh->segments) c.mesh = &detail_.Get(*c.mesh, segments);
    }
}

// Only neighbours merge, so keys A A B A make three batches. Depth-sorted transparent items can
// therefore need more batches than there are meshes, which is the price of correct blending. The
// first item's material stands for the whole run, while colours are copied per instance.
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
            // One character is enough to count a mixed batch as crowd.
            batch.crowd = batch.crowd || c.crowd;
            ++j;
        }
        batch.count = static_cast<uint32_t>(j - i);
        out.batches.push_back(batch);
        i = j;
    }
}

// Draws the queued blob shadows as one batch of flat quads, with the light's shadow strength as
// their alpha.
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

// Collects visible decals in scratch arrays, sorts small items by material key and then copies the
// data in that order, because a batch must cover one unbroken range of out.decals.
void DrawListBuilder::AddDecals(const RenderScene& scene, DrawList& out) {
    decalItems_.clear();
    decalScratch_.clear();
    decalMaterials_.clear();
    for (const DecalProjector* d : scene.Decals()) {
        const Material* mat = d->GetMaterial();
        if (!mat) continue;
        const Matrix4x4 toWorld = d->VolumeToWorld();
        const Vector3 centre = toWorld.GetPosition();
        // Half the diagonal of the box, which reaches its corners: sides of 2, 2 and 1 give 0.5 *
        // sqrt(9) = 1.5.
        const float radius = 0.5f * std::sqrt(ColumnLength(toWorld, 0) * ColumnLength(toWorld, 0) +
                                              ColumnLength(toWorld, 1) * ColumnLength(toWorld, 1) +
                                              ColumnLength(toWorld, 2) * ColumnLength(toWorld, 2));
        if (!Finite(centre) || !std::isfinite(radius) || !Visible(centre, radius)) continue;
        const Matrix4x4 toVolume = toWorld.Inverse();
        // The inverse of an affine matrix has 1 in this element, so 0 marks a box that could not
        // be inverted.
        if (toVolume.m[15] == 0.0f) continue;  // flattened: nothing to project into
        Color tint = mat->InstanceColor();
        // The fade goes into the instance and not the material, so decals with different fades can
        // share a batch.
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

// Groups effects by material key and writes their particles out one after another, so effects with
// equal keys become a single batch. Particles are neither culled nor sorted by depth.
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
        // Repeats the fallback used when the key was made, so that the batch's material matches
        // its key.
        batch.material = headFx->material.Get() ? headFx->material.Get() : particleMaterial_.get();
        batch.first = static_cast<uint32_t>(out.particles.size());
        size_t j = i;
        while (j < effectItems_.size() && effectItems_[j].key1 == effectItems_[i].key1) {
            const ParticleEffect* fx = effects[effectItems_[j].index];
            const float endFactor = std::isfinite(fx->endSizeFactor) ? fx->endSizeFactor : 1.0f;
            const bool local = fx->simulationSpace == ParticleEffect::SimulationSpace::Local;
            const Matrix4x4 toWorld = fx->GetTransform().DrawnLocalToWorld();
            for (const Particle& p : fx->Particles()) {
                // Share of the life used up. At age 0.5 of 2, t is 0.25: an end factor of 3 makes
                // the size 1.5 times as large, and fading leaves 0.75 of the alpha.
                const float t = Math::Clamp01(p.age / p.lifetime);
                Color c = p.color;
                if (fx->fadeOut) c.a *= 1.0f - t;
                // Local particles follow their object as it moves, while others already hold world
                // positions. The object's scale affects only where local ones are, not how large
                // they are drawn.
                const Vector3 at = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
                out.particles.push_back(
                    {at, p.size * (1.0f + (endFactor - 1.0f) * t), p.angle + p.spin * p.age, c});
            }
            ++j;
        }
        batch.count = static_cast<uint32_t>(out.particles.size() - batch.first);
        if (batch.count > 0) out.batches.push_back(batch);
        i = j;
    }
}

}  // namespace platform
