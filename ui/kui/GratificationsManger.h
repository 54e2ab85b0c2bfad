#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/GratificationResources.h"

namespace platform {
class ParticleEffect;
class UIImage;
}  // namespace platform

namespace KUI {

/// Praise messages shown by name, at random or in a cycle. It only switches a message on;
/// the message's own animation takes it off again.
class GratificationsManger : public platform::Component {
    PLATFORM_OBJECT(GratificationsManger, platform::Component)

    /// The praise messages; their values are stored in data and passed through the hub.
    enum class SENTENCE : int32_t {
        GOOD = 0,
        FANTASTIC = 1,
        AWESOME = 2,
        BRAVO = 3,
        COMPLETED = 4
    };

    std::vector<GratificationResources> gratificationResources;
    std::vector<platform::Ref<platform::ParticleEffect>> particles;
    /// The set SetSettings chose.
    GratificationResources gratificationsResourcesToUse;
    platform::Ref<platform::UIImage> greatGO;
    platform::Ref<platform::UIImage> fantasticGO;
    platform::Ref<platform::UIImage> completedGO;
    platform::Ref<platform::UIImage> awesomeGO;
    platform::Ref<platform::UIImage> bravoGO;
    /// The pool of random messages; its length is the length of the cycle.
    std::vector<SENTENCE> gratificationSentences;

    void SetSettings(Gratifications::COLOR_GRATIFICATIONS color,
                     Gratifications::PARTICLES_GRATIFICATIONS particlesSetting);
    void Show(SENTENCE sentence);
    void ShowCicle();
    void ShowRandom();
    void ResetCicle();

    int CicleCount() const { return cicleCount; }
    bool ParticlesON() const { return particlesON; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayParticles();

    bool particlesON = false;
    int cicleCount = 0;
};

}  // namespace KUI
