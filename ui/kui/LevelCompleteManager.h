#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/LevelComplete.h"

namespace platform {
class Animator;
class TextLabel;
class UIButton;
class UIImage;
}  // namespace platform

namespace KUI {

/// The popup of a won level: dims the game, shows a title with an emoticon, stars and a coin
/// reward, and after a pause a continue button. With coins on, the reward is credited when
/// the button appears (3.5 s after Show); without, the button appears at 0.5 s.
class LevelCompleteManager : public platform::Component {
    PLATFORM_OBJECT(LevelCompleteManager, platform::Component)

    bool coinsON = false;
    bool starsON = false;
    /// Titles by title index 0..2.
    std::vector<std::string> titleTexts;
    std::vector<std::string> starsBaseSprites;
    std::vector<std::string> buttonSprites;
    /// Emoticons by title index 0..2.
    std::vector<std::string> emoticons;
    std::vector<std::string> popupBackgrounds;
    platform::Ref<platform::UIImage> popUpImage;
    /// Its object is activated on Show; its trigger "hide" takes the popup away.
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::TextLabel> coinsToEarnText;
    platform::Ref<platform::SceneObject> container;
    platform::Ref<platform::UIButton> ButtonContinue;
    platform::Ref<platform::SceneObject> starsContainer;
    std::vector<platform::Ref<platform::SceneObject>> stars;
    platform::Ref<platform::SceneObject> reward;
    platform::Ref<platform::TextLabel> titleText;
    platform::Ref<platform::UIImage> emoticonImage;
    platform::Ref<platform::UIImage> starsBaseImage;
    /// Full-screen dimming panel whose colour is faded.
    platform::Ref<platform::UIImage> panelBackGround;
    int coinsRewardAtLevelCompletes = 10;

    /// Flags are only ever set; pictures are chosen by colour.
    void SetSettings(LevelComplete::COINS coins, LevelComplete::COLOR color,
                     LevelComplete::STARS stars);
    void Show(int stars);
    void Hide();

    /// The title index the last Show chose.
    int TitleIndex() const { return titleIndex_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void Fade(bool fadeIN);
    void ActiveStarsAndCoins();
    void ActiveButtonContainer();
    void ContinueClicked();

    int titleIndex_ = 0;
};

}  // namespace KUI
