/*
 * Runs the popup of a lost level in the same pattern as the level-complete one, but without stars,
 * titles or reward. SetSettings picks the pictures, the hub's show action leads to Show, and the
 * continue button appears 0.5 s later. A click on it goes back through the hub to Hide, which
 * fades the panel and triggers the exit animation.
 */
#include "ui/kui/LevelLostManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"
#include "ui/kui/PopupFade.h"

namespace KUI {

void LevelLostManager::OnEnable() {
    KUIActions::ShowLevelLostAction.Subscribe(this, &LevelLostManager::Show);
    KUIActions::HideLevelLostAction.Subscribe(this, &LevelLostManager::Hide);
}

void LevelLostManager::OnDisable() {
    KUIActions::ShowLevelLostAction.Unsubscribe(this, &LevelLostManager::Show);
    KUIActions::HideLevelLostAction.Unsubscribe(this, &LevelLostManager::Hide);
}

void LevelLostManager::OnStart() {
    if (ButtonContinue)
        ButtonContinue->onClick.AddListener(this, &LevelLostManager::ContinueClicked);
}

void LevelLostManager::ContinueClicked() {
    // Invoked on the hub rather than as a direct Hide, so that other subscribers to the action
    // learn of the click too.
    KUIActions::HideLevelLostAction.Invoke();
}

void LevelLostManager::SetSettings(LevelLost::COLOR color) {
    // These starting values are the blue look, and they also stand for TRANSPARENT and NONE, which
    // fall to the default case. Across all colours the data needs at least four popup backgrounds
    // and five button sprites; ORANGE, for example, takes entry 1 of both lists.
    size_t popup = 0, button = 4;
    switch (color) {
        case LevelLost::COLOR::ORANGE:
            popup = 1, button = 1;
            break;
        case LevelLost::COLOR::PINK:
            popup = 3, button = 1;
            break;
        case LevelLost::COLOR::GRAY:
            popup = 2, button = 4;
            break;
        default:
            break;
    }
    const std::string screen = detail::Cat("LevelLostManager on '", Owner().Name(), "'");
    detail::SetSprite(popUpImage, popupBackgrounds, popup, "popupBackgrounds", screen);
    // The button's picture sits on an image component beside it, so it is looked up here instead
    // of being a field of its own.
    if (ButtonContinue) {
        platform::Ref<platform::UIImage> buttonImage =
            ButtonContinue->GetComponent<platform::UIImage>();
        detail::SetSprite(buttonImage, buttonSprites, button, "buttonSprites", screen);
    }
}

void LevelLostManager::Show() {
    // Hides the button left over from an earlier Show, so that it appears only after the delay
    // again.
    if (ButtonContinue) ButtonContinue->Owner().SetActive(false);
    const auto r = static_cast<size_t>(platform::Random::Range(0, 3));
    // With fewer than three emoticons, a draw beyond the list keeps the picture already shown.
    if (emoticonImage && r < emoticons.size()) emoticonImage->sprite = emoticons[r];
    if (animator) animator->Owner().SetActive(true);
    // The name must stay equal to the one registered in Reflect.
    Invoke("ActiveStarsAndCoins", 0.5f);
    if (container) container->SetActive(true);
    Fade(true);
}

void LevelLostManager::Hide() {
    Fade(false);
    if (animator) animator->SetTrigger("hide");
}

void LevelLostManager::Fade(bool fadeIN) {
    detail::FadePanel(panelBackGround, fadeIN);
}

// Keeps the step name used by the level-complete popup, though here it leads straight to the
// button.
void LevelLostManager::ActiveStarsAndCoins() {
    ActiveButtonContainer();
}

void LevelLostManager::ActiveButtonContainer() {
    if (ButtonContinue) ButtonContinue->Owner().SetActive(true);
}

// Unlike in LevelCompleteManager, SetSettings is registered too, so it can also be reached by
// name.
void LevelLostManager::Reflect(platform::Reflector<LevelLostManager>& r) {
    r.Field("buttonSprites", &LevelLostManager::buttonSprites,
            "sprites of the continue button, by colour")
        .Field("emoticons", &LevelLostManager::emoticons,
               "one of the first three is shown at random")
        .Field("popupBackgrounds", &LevelLostManager::popupBackgrounds,
               "sprites of the popup's background, by colour")
        .Field("popUpImage", &LevelLostManager::popUpImage, "the popup's background image")
        .Field("animator", &LevelLostManager::animator,
               "the popup's animator; its trigger \"hide\" takes the popup away")
        .Field("container", &LevelLostManager::container, "the popup's content, activated on Show")
        .Field("ButtonContinue", &LevelLostManager::ButtonContinue,
               "the continue button, which reloads the level")
        .Field("emoticonImage", &LevelLostManager::emoticonImage, "the image showing the emoticon")
        .Field("panelBackGround", &LevelLostManager::panelBackGround,
               "full-screen dimming panel whose colour is faded")
        .Method("SetSettings", &LevelLostManager::SetSettings)
        .Method("Show", &LevelLostManager::Show)
        .Method("Hide", &LevelLostManager::Hide)
        .Method("ActiveStarsAndCoins", &LevelLostManager::ActiveStarsAndCoins)
        .Method("ActiveButtonContainer", &LevelLostManager::ActiveButtonContainer);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::LevelLostManager)
