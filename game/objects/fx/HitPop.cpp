/*
 * Shows a one-time effect for a follower's first obstacle contact: a particle burst and a floating
 * "-1", each skipped on its own if its target is missing.
 */
#include "game/objects/fx/HitPop.h"

#include "game/objects/fx/WorldPops.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void HitPop::OnTriggerEnter(platform::Collider& other) {
    if (shown_ || !other.Owner().CompareTag("Obstacle")) return;
    // Nothing here resets the flag, so the contact is used up even if neither effect could be
    // shown.
    shown_ = true;
    if (platform::ParticleEffect* p = puff.Get()) p->Emit(puffCount);
    if (!pops_) pops_ = platform::Engine::Current().FindFirst<WorldPops>();
    // No key is passed, so hits on several followers do not replace one another by key.
    if (WorldPops* pops = pops_.Get())
        pops->Show("-1", GetTransform().Position() + platform::Vector3(0, height, 0), color);
}

void HitPop::Reflect(platform::Reflector<HitPop>& r) {
    r.Field("puff", &HitPop::puff, "the puff, emitted at once")
        .Field("puffCount", &HitPop::puffCount, "particles in the puff")
        .Field("height", &HitPop::height, "height of the \"-1\" over the model's feet",
               "world units")
        .Field("color", &HitPop::color, "colour of the \"-1\"");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::HitPop)
