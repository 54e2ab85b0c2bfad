#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/Progressbar.h"

namespace platform {
class UIImage;
}

namespace KUI {

/// A row of dots that pop in one per point, counting to 4 beyond the first dot and then
/// starting over. Listens to the same hub callbacks as the continuous bar.
class DotProgressbarManager : public platform::Component {
    PLATFORM_OBJECT(DotProgressbarManager, platform::Component)

    platform::Ref<platform::UIImage> progressContainerImage;
    /// Container sprites by Progressbar::COLOR_DOTTED.
    std::vector<std::string> containersSprites;
    /// The visible content; carries the animator with the trigger "out".
    platform::Ref<platform::SceneObject> container;
    /// Lit from index 0; their scale (0 hidden, 1 shown) is animated.
    std::vector<platform::Ref<platform::SceneObject>> dots;
    /// Seconds of a dot's pop.
    float speedPointsAnimation = 0.4f;

    void SetSettings(Progressbar::COLOR_DOTTED colorBase);
    void SetValues(int scoreToReach);
    void Show(int dotsToReach);
    void Hide();
    void Reset();
    void ShowOneDotAfterReset();
    void AddPoints(int pointsToAdd);

    int CurrentDot() const { return currentDot; }
    int DotsToReach() const { return dotsToReach; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Transform* Dot(int index) const;

    int currentDot = 0;
    int dotsToReach = 0;
};

}  // namespace KUI
