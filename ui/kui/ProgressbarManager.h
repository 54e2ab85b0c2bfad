#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"
#include "ui/kui/Progressbar.h"

namespace platform {
class ParticleEffect;
class UIImage;
}  // namespace platform

namespace KUI {

/// A bar that fills toward a target in equal steps, one per point, with a sparkling marker
/// (the spike) sliding to the fill position. Rounded and squared bars differ only in data.
class ProgressbarManager : public platform::Component {
    PLATFORM_OBJECT(ProgressbarManager, platform::Component)

    platform::Ref<platform::UIImage> progressContainerImage;
    /// Its fill amount is the shown progress.
    platform::Ref<platform::UIImage> progressImageFill;
    /// Container sprites by Progressbar::COLOR_BASE.
    std::vector<std::string> containersSprites;
    /// Fill sprites by Progressbar::COLOR_BAR.
    std::vector<std::string> fillbarSprites;
    platform::Ref<platform::Transform> startPointSpike;
    platform::Ref<platform::Transform> endPointSpike;
    /// The marker.
    platform::Ref<platform::Transform> particleTransform;
    std::vector<platform::Ref<platform::ParticleEffect>> particles;
    /// The visible content; carries the animator with the trigger "out".
    platform::Ref<platform::SceneObject> container;
    /// Seconds of each fill and marker animation.
    float speedPointsAnimation = 0.3f;
    /// How far left of startPointSpike the marker rests at score 0.
    float offsetStartXSpike = 0.0f;

    void SetSettings(Progressbar::COLOR_BAR colorBar, Progressbar::COLOR_BASE colorBase);
    void SetValues(int scoreToReach);
    /// Activates the content; the argument is not used.
    void Show(int scoreToReach);
    void Hide();
    void Reset();
    void AddPoints(int pointsToAdd);

    int ScoreToReach() const { return scoreToReach; }
    int CurrentScore() const { return currentScore; }
    platform::Vector3 PosStart() const { return posStart; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayStatusParticles(bool play);

    float fillAmountSinglePoint = 0.0f;
    float xSpikeAmountSinglePoint = 0.0f;
    int scoreToReach = 0;
    int currentScore = 0;
    platform::Vector3 posStart;
    platform::Tween fillTween_;
};

}  // namespace KUI
