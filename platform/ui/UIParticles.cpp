/*
 * Claims the particle effect on the same object for UI drawing while this component is enabled,
 * and releases it on disabling. The effect is looked up once, on enabling, and remembered, so the
 * one released is the one that was claimed.
 */
#include "platform/ui/UIParticles.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/render/ParticleEffect.h"

namespace platform {

UIParticles::UIParticles() {
    raycastTarget = false;
}

ParticleEffect* UIParticles::Effect() const {
    return effect_.Get();
}

void UIParticles::OnEnable() {
    effect_ = GetComponent<ParticleEffect>();
    if (!effect_) {
        Console::Warning("UIParticles on '" + Owner().Name() +
                         "': no ParticleEffect on the same object; nothing to draw");
        return;
    }
    effect_->DrawnByUI(true);
}

void UIParticles::OnDisable() {
    // Null when enabling found no effect or it has been destroyed since.
    if (ParticleEffect* fx = effect_.Get()) fx->DrawnByUI(false);
}

void UIParticles::Reflect(Reflector<UIParticles>& r) {
    r.Field("sprite", &UIParticles::sprite,
            "atlas sprite each particle is drawn with (round \"dot\" by default)");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::UIParticles)
