#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace platform {

class Material;
class Mesh;

/// Everything one camera draws this frame, ready for a GPU backend: instanced batches in
/// draw order and their per-instance data. Built by DrawListBuilder; pointers are valid until
/// the end of the frame.
class DrawList {
public:
    /// Texels along each side of the sun's shadow map unless the builder is told otherwise.
    static constexpr int kShadowMapSize = 1024;

    enum class Pass : int32_t { ShadowCaster, Opaque, Shadow, Decal, Transparent, Particles };

    /// Per object of a mesh batch: pose and instance colour.
    struct Instance {
        /// Object to world.
        Matrix4x4 model;
        /// The material's instance colour for this object.
        Color color;
    };
    /// Per decal: its volume's pose both ways and its tint (alpha includes the fade).
    struct DecalInstance {
        /// Unit projection box to world.
        Matrix4x4 volumeToWorld;
        /// World to the unit projection box.
        Matrix4x4 worldToVolume;
        /// "_Tint", alpha times the projector's fade.
        Color tint;
    };
    /// Per particle: centre, diameter and colour.
    struct ParticleInstance {
        /// World centre.
        Vector3 position;
        /// Diameter in world units.
        float size = 0.0f;
        /// Turn about the view axis, radians (0: upright, no flutter).
        float angle = 0.0f;
        /// Colour, alpha faded over its life.
        Color color;
    };
    /// A run of instances drawn with one call.
    struct Batch {
        /// Which pass draws it.
        Pass pass = Pass::Opaque;
        /// Drawn for every instance.
        const Mesh* mesh = nullptr;
        /// Shared by every instance (all but the instance colour).
        const Material* material = nullptr;
        /// First entry in the pass's instance array and the number of entries.
        uint32_t first = 0;
        /// Instances in the batch.
        uint32_t count = 0;
        /// Characters (skinned meshes) or their shadows, for the crowd statistics.
        bool crowd = false;
    };

    /// World to view.
    Matrix4x4 view;
    /// View to clip.
    Matrix4x4 projection;
    /// Projection times view.
    Matrix4x4 viewProjection;
    /// Clip back to world (decals rebuild positions from depth with it).
    Matrix4x4 inverseViewProjection;
    /// Camera position in the world.
    Vector3 cameraPosition;
    /// Camera axes in the world (particles face the camera along them).
    Vector3 cameraRight;
    Vector3 cameraUp;
    /// What the camera clears to, and what it clears first.
    enum class ClearMode : int32_t { ColourAndDepth, DepthOnly, Nothing };
    Color clearColor;
    ClearMode clear = ClearMode::ColourAndDepth;
    /// Sky gradient from the horizon up to the zenith, drawn where nothing else is; when
    /// `sky` is false the plain clear colour shows.
    bool sky = false;
    Color skyHorizon;
    Color skyZenith;
    /// Clip plane distances.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// The camera asked for a depth texture (decals read the scene depth either way).
    bool wantsDepthTexture = false;

    /// Direction the light travels (a default sun when the scene has no light).
    Vector3 lightDirection{0.3f, -0.8f, 0.5f};
    /// Light colour times intensity.
    Color lightColor = Color::White();
    /// Light from all around.
    Color ambientColor{0.45f, 0.5f, 0.6f, 1.0f};
    /// Darkness of blob shadows, 0..1.
    float shadowStrength = 0.55f;
    /// The sun's shadow map: on when there is a light and something casts; world to the
    /// map's clip space, and the size of one texel in world units.
    bool shadowMap = false;
    Matrix4x4 lightViewProjection;
    float shadowTexelWorld = 0.0f;
    /// Texels along each side of the map.
    int shadowMapSize = kShadowMapSize;

    /// Per-instance data of the mesh passes (opaque, shadow, transparent).
    std::vector<Instance> instances;
    /// Per-instance data of the decal pass.
    std::vector<DecalInstance> decals;
    /// Per-instance data of the particle pass.
    std::vector<ParticleInstance> particles;
    /// In draw order: shadow casters (into the sun's map), opaque (meshes with the fewest
    /// triangles first), blob shadows, decals, transparent (back to front), particles.
    std::vector<Batch> batches;
    /// Renderers left out because they lie outside the view.
    uint32_t culled = 0;

    /// Empties the arrays, keeping their storage.
    void Clear() {
        instances.clear();
        decals.clear();
        particles.clear();
        batches.clear();
        culled = 0;
    }
};

}  // namespace platform
