#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/MeshDetail.h"

namespace platform {

class Camera;
class RenderScene;
class Material;
class Mesh;

/// Turns the enabled renderers, shadows, decals and particles of a RenderScene into one
/// camera's DrawList: culled against the view, opaque objects grouped by mesh and material
/// (all but the instance colour) into instanced batches, transparent ones sorted back to
/// front. Round primitives that are small on screen are drawn with fewer segments
/// (MeshDetail); a crowd's renderers share one detail, the finest any of them needs, so it stays
/// one batch. No GPU needed; keeps its scratch storage between frames.
class DrawListBuilder {
public:
    DrawListBuilder();
    ~DrawListBuilder();
    DrawListBuilder(const DrawListBuilder&) = delete;
    DrawListBuilder& operator=(const DrawListBuilder&) = delete;

    /// Fills `out` (cleared first) with what `camera` sees of `scene`.
    void Build(const RenderScene& scene, const Camera& camera, DrawList& out);
    /// Texels along each side of the sun's shadow map from the next Build on, clamped to
    /// 64..4096 (DrawList::kShadowMapSize by default).
    void ShadowMapSize(int texels);
    int ShadowMapSize() const { return shadowMapSize_; }

    /// The unit quad (facing +y) blob shadows are drawn with.
    const Mesh& ShadowMesh() const { return *shadowMesh_; }
    /// The unit cube decal volumes are drawn with.
    const Mesh& DecalMesh() const { return *decalMesh_; }
    /// Drawn for renderers and effects without a material.
    const Material& DefaultMaterial() const { return *defaultMaterial_; }
    const Material& DefaultParticleMaterial() const { return *particleMaterial_; }
    const Material& ShadowMaterial() const { return *shadowMaterial_; }

private:
    struct Item {
        uint64_t key0 = 0;
        uint64_t key1 = 0;
        float depth = 0.0f;
        uint32_t index = 0;
        uint32_t triangles = 0;
    };
    struct Candidate {
        Matrix4x4 model;
        Color color;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        // Segments around its outline needs at its size on screen (MeshDetail).
        int segments = 0;
        bool crowd = false;
    };
    struct CrowdDetail {
        const Mesh* mesh = nullptr;
        int segments = 0;
    };

    void AddRenderers(const RenderScene& scene, DrawList& out);
    // Swaps each candidate's round mesh for the copy with the detail it needs.
    void ChooseDetail();
    void AddShadows(DrawList& out);
    void AddDecals(const RenderScene& scene, DrawList& out);
    void AddParticles(const RenderScene& scene, DrawList& out);
    // The debug overlay's boxes, last, when it is on.
    void AddOverlay(DrawList& out);
    // Runs of neighbours with equal keys become one batch each.
    void EmitBatches(DrawList::Pass pass, const std::vector<Item>& items, DrawList& out);
    bool Visible(const Vector3& centre, float radius) const;
    // Fits the sun's shadow map around the near part of the view; off when it cannot.
    void FitShadowMap(const Vector3& lightDirection, float distance, DrawList& out);
    bool InShadowMap(const Vector3& centre, float radius) const;

    std::unique_ptr<Mesh> shadowMesh_;
    std::unique_ptr<Mesh> decalMesh_;
    std::unique_ptr<Material> defaultMaterial_;
    std::unique_ptr<Material> particleMaterial_;
    std::unique_ptr<Material> shadowMaterial_;
    std::unique_ptr<Material> overlayMaterial_;

    float planes_[6][4] = {};
    // Pixels per world unit at unit clip w (half the screen height times the projection's
    // vertical scale).
    float pixelsPerUnit_ = 0.0f;
    int shadowMapSize_ = DrawList::kShadowMapSize;
    MeshDetail detail_;
    std::vector<CrowdDetail> crowdDetail_;
    std::vector<Candidate> candidates_;
    std::vector<Item> opaque_;
    std::vector<Item> casters_;
    // World to light space, and the box there the shadow map covers.
    Matrix4x4 lightView_;
    Vector3 shadowMin_;
    Vector3 shadowMax_;
    std::vector<Item> transparent_;
    std::vector<Item> decalItems_;
    std::vector<DrawList::DecalInstance> decalScratch_;
    std::vector<const Material*> decalMaterials_;
    std::vector<Item> effectItems_;
    struct Shadow {
        Vector3 position;
        float radius;
        bool crowd;
    };
    std::vector<Shadow> shadows_;
};

}  // namespace platform
