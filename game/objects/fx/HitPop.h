#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class ParticleEffect;
}  // namespace platform

namespace Korvane {

class WorldPops;

/// On a follower's model: the first time it runs into an obstacle, a puff of particles and a
/// short "-1" over it. Only a look; what the hit does to the crew is the obstacle's business.
class HitPop : public platform::Component {
    PLATFORM_OBJECT(HitPop, platform::Component)

    /// The puff, emitted at once.
    platform::Ref<platform::ParticleEffect> puff;
    /// Particles in the puff.
    int32_t puffCount = 14;
    /// Height of the "-1" over the model's feet, world units.
    float height = 1.4f;
    platform::Color color{0.95f, 0.18f, 0.15f, 1.0f};

    /// Hits shown so far (one at most).
    bool Shown() const { return shown_; }

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool shown_ = false;
    platform::Ref<WorldPops> pops_;
};

}  // namespace Korvane
