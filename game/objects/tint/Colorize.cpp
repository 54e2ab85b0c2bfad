/*
 * Spreads one tint over everything a follower shows: the body, its particles and private copies of
 * its decal materials. OnStart has to run before the first tint, because it records the colour
 * that Clear returns to and collects the copies that later tints write to. Clear goes through the
 * colour setter as well, so flag, haptic and visuals change together. The trigger handler here
 * only restarts the splash; the new colour comes from the pool's own handler.
 */
#include "game/objects/tint/Colorize.h"

#include "game/objects/tint/WaterComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/MaterialTweens.h"
#include "services/haptics/VibrationEvents.h"

namespace Korvane {

using platform::Color;

void Colorize::OnStart() {
    // GetMaterial gives the renderer its own instance, so no other follower changes with it.
    if (mesh) defaultColor = mesh->GetMaterial().GetColor();
    // Entries without an object or projector are skipped, so `materials` can be shorter than
    // `others` and their indexes need not match.
    for (const auto& other : others) {
        platform::SceneObject* object = other.Get();
        auto* projector = object ? object->GetComponent<platform::DecalProjector>() : nullptr;
        if (!projector) continue;
        const platform::Material* source = projector->GetMaterial();
        std::unique_ptr<platform::Material> copy =
            source ? source->Copy() : std::make_unique<platform::Material>("Decal");
        // The pointer is read before the move below, which leaves `copy` null.
        materials.emplace_back(copy.get());
        projector->SetMaterial(std::move(copy));
    }
}

void Colorize::color(const Color& value) {
    tinted = !(value == defaultColor);
    VibrationEvents::Soft();
    colored = value;
    // The body is tweened to the colour while `colored` already holds the target, so read color()
    // rather than the material for the current tint.
    if (mesh) platform::MaterialTweens::ColorTo(mesh->GetMaterial(), value, 0.5f);
    for (const auto& p : particles) {
        if (p) p->StartColor(value);
    }
    for (const auto& m : materials) {
        platform::Material* material = m.Get();
        if (!material) continue;
        if (material->HasProperty("_ShadowTex") && !textures.empty()) {
            // The upper bound is excluded: three textures give 0, 1 or 2. Each decal draws
            // separately and again on every tint, including the one made by Clear.
            const int i = platform::Random::Range(0, static_cast<int>(textures.size()));
            material->SetTexture("_ShadowTex", textures[size_t(i)].Get());
        }
        material->SetColor("_Tint", value);
    }
}

void Colorize::Clear() {
    color(defaultColor);
}

void Colorize::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().GetComponent<WaterComponent>()) return;
    // Off and on again within the call restarts the splash from its beginning.
    if (platform::ParticleEffect* splash = splashParticle.Get()) {
        splash->Owner().SetActive(false);
        splash->Owner().SetActive(true);
    }
}

void Colorize::Reflect(platform::Reflector<Colorize>& r) {
    r.Field("others", &Colorize::others,
            "objects whose decal projector gets its own material copy that follows the tint")
        .Field("mesh", &Colorize::mesh, "the body; its own material instance shows the tint")
        .Field("tinted", &Colorize::tinted, "true while the colour differs from the default colour")
        .Field("textures", &Colorize::textures, "candidates for \"_ShadowTex\" of the decal copies")
        .Field("particles", &Colorize::particles, "effects whose start colour follows the tint")
        .Field("splashParticle", &Colorize::splashParticle,
               "restarted whenever the follower enters a water pool")
        .Method("Clear", &Colorize::Clear);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::Colorize)
