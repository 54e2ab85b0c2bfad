#pragma once

#include <cstdint>
#include <vector>

#include "game/objects/tint/ColorPalette.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleEffect.h"

namespace Korvane {

/// Tints particle effects once, in its first frame, from a palette; then removes itself.
class ParticlesTint : public platform::Component {
    PLATFORM_OBJECT(ParticlesTint, platform::Component)

    std::vector<platform::Ref<platform::ParticleEffect>> particles;
    /// None: nothing is tinted.
    platform::Ref<ColorPalette> colorsSettings;

    /// A whole number from `form` up to but excluding `to` (`form` when equal).
    int32_t RandomIndex(int32_t form, int32_t to);

protected:
    void OnStart() override;
};

}  // namespace Korvane
