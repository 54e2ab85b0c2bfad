#pragma once

#include <cstddef>
#include <vector>

#include "platform/runtime/EngineSystem.h"

namespace platform {

class Camera;
class Renderer;
class DirectionalLight;
class DecalProjector;
class ParticleEffect;

/// What the engine's renderers, cameras and lights are: components add themselves while
/// enabled and remove themselves when disabled, so a frame never searches the scenes.
class RenderScene final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Render;
    /// The running engine's, created on first use; null when no engine runs.
    static RenderScene* Current();

    /// Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    /// Enabled renderers in the order they were enabled.
    const std::vector<Renderer*>& Renderers() const { return renderers_; }
    /// Enabled directional lights; the first one lights the scene.
    const std::vector<DirectionalLight*>& Lights() const { return lights_; }
    /// Enabled decal projectors.
    const std::vector<DecalProjector*>& Decals() const { return decals_; }
    /// Enabled particle effects.
    const std::vector<ParticleEffect*>& ParticleEffects() const { return particles_; }

    /// Registration, called by the components from OnEnable and OnDisable.
    void Add(Camera& c) { cameras_.push_back(&c); }
    void Remove(Camera& c) { Erase(cameras_, &c); }
    void Add(Renderer& r) { renderers_.push_back(&r); }
    void Remove(Renderer& r) { Erase(renderers_, &r); }
    void Add(DirectionalLight& l) { lights_.push_back(&l); }
    void Remove(DirectionalLight& l) { Erase(lights_, &l); }
    void Add(DecalProjector& d) { decals_.push_back(&d); }
    void Remove(DecalProjector& d) { Erase(decals_, &d); }
    void Add(ParticleEffect& p) { particles_.push_back(&p); }
    void Remove(ParticleEffect& p) { Erase(particles_, &p); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<DecalProjector*> decals_;
    std::vector<ParticleEffect*> particles_;
};

}  // namespace platform
