/*
 * Gives the listed effects a start colour once, forced or drawn from the palette, then destroys
 * the component, so later palette changes do not reach them through it.
 */
#include "game/objects/tint/ParticlesTint.h"

#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

int32_t ParticlesTint::RandomIndex(int32_t form, int32_t to) {
    return platform::Random::Range(form, to);
}

void ParticlesTint::OnStart() {
    if (const ColorPalette* palette = colorsSettings.Get()) {
        for (const auto& p : particles) {
            platform::ParticleEffect* effect = p.Get();
            if (!effect) continue;
            if (palette->forceColor) {
                effect->StartColor(palette->forcedColor);
            } else if (!palette->colors.empty()) {
                // Each effect draws for itself, so neighbours may differ or match. Four colours
                // give indexes 0 to 3; the emptiness check above matters because a range of 0 to 0
                // would still answer 0.
                const int i = RandomIndex(0, static_cast<int32_t>(palette->colors.size()));
                effect->StartColor(palette->colors[size_t(i)]);
            }
        }
    }
    // Reached without a palette too, so the component does not linger.
    platform::Engine::Current().Destroy(*this);
}

void ParticlesTint::Reflect(platform::Reflector<ParticlesTint>& r) {
    r.Field("particles", &ParticlesTint::particles,
            "effects whose start colour is set from the palette")
        .Field("colorsSettings", &ParticlesTint::colorsSettings, "none: nothing is tinted");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::ParticlesTint)
