#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/LevelLost.h"

namespace platform {
class Animator;
class UIButton;
class UIImage;
}  // namespace platform

namespace KUI {

/// The popup of a lost level: dims the game, shows a random emoticon and, half a second
/// later, a continue button that reloads the level through the hub.
class LevelLostManager : public platform::Component {
    PLATFORM_OBJECT(LevelLostManager, platform::Component)

    std::vector<std::string> buttonSprites;
    /// One of the first three is shown at random.
    std::vector<std::string> emoticons;
    std::vector<std::string> popupBackgrounds;
    platform::Ref<platform::UIImage> popUpImage;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SceneObject> container;
    platform::Ref<platform::UIButton> ButtonContinue;
    platform::Ref<platform::UIImage> emoticonImage;
    platform::Ref<platform::UIImage> panelBackGround;

    void SetSettings(LevelLost::COLOR color);
    void Show();
    void Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void Fade(bool fadeIN);
    void ActiveStarsAndCoins();
    void ActiveButtonContainer();
    void ContinueClicked();
};

}  // namespace KUI
