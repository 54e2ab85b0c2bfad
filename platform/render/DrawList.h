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
    enum class Pass : int32_t { Opaque, Shadow, Decal, Transparent, Particles };

    /// Per object of a mesh batch: pose and instance colour.
    struct Instance {
        Matrix4x4 model;
        Color color;
    };
    /// Per decal: its volume's pose both ways and its tint (alpha includes the fade).
    struct DecalInstance {
        Matrix4x4 volumeToWorld;
        Matrix4x4 worldToVolume;
        Color tint;
    };
    /// Per particle: centre, diameter and colour.
    struct ParticleInstance {
        Vector3 position;
        float size = 0.0f;
        Color color;
    };
    /// A run of instances drawn with one call.
    struct Batch {
        Pass pass = Pass::Opaque;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        /// First entry in the pass's instance array and the number of entries.
        uint32_t first = 0;
        uint32_t count = 0;
        /// Characters (skinned meshes) or their shadows, for the crowd statistics.
        bool crowd = false;
    };

    /// Camera.
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Matrix4x4 inverseViewProjection;
    Vector3 cameraPosition;
    Vector3 cameraRight;
    Vector3 cameraUp;
    Color clearColor;
    int32_t clearFlags = 0;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool wantsDepthTexture = false;

    /// Light.
    Vector3 lightDirection{0.3f, -0.8f, 0.5f};
    Color lightColor = Color::White();
    Color ambientColor{0.45f, 0.5f, 0.6f, 1.0f};
    float shadowStrength = 0.55f;

    std::vector<Instance> instances;
    std::vector<DecalInstance> decals;
    std::vector<ParticleInstance> particles;
    /// In draw order: opaque, shadows, decals, transparent (back to front), particles.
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
