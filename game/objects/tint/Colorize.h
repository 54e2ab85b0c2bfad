#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace Korvane {

/// A follower's tint: shown on its own body material, its particle start colours and its
/// own copies of its decal materials. `tinted` says whether the colour differs from the
/// body's colour as found in the first frame.
class Colorize : public platform::Component {
    PLATFORM_OBJECT(Colorize, platform::Component)

    /// Objects whose decal projector gets its own material copy that follows the tint.
    std::vector<platform::Ref<platform::SceneObject>> others;
    /// The body; its own material instance shows the tint.
    platform::Ref<platform::SkinnedMeshRenderer> mesh;
    /// True while the colour differs from the default colour.
    bool tinted = false;
    /// Candidates for "_ShadowTex" of the decal copies.
    std::vector<platform::Ref<platform::Texture>> textures;
    /// Effects whose start colour follows the tint.
    std::vector<platform::Ref<platform::ParticleEffect>> particles;
    /// Restarted whenever the follower enters a water pool.
    platform::Ref<platform::ParticleEffect> splashParticle;

    /// The current tint.
    platform::Color color() const { return colored; }
    /// Tints the follower (a soft haptic every time, also for the same colour).
    void color(const platform::Color& value);
    /// Back to the default colour: no longer tinted.
    void Clear();

protected:
    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    std::vector<platform::Ref<platform::Material>> materials;
    platform::Color colored = platform::Color::White();
    platform::Color defaultColor = platform::Color::White();
};

}  // namespace Korvane
