/*
 * Runs the popup of a won level as a short timed sequence. SetSettings fixes the look and the two
 * flags; the hub's show action then reaches Show, which picks title, emoticon and stars, starts
 * the fade and schedules the rest. ActiveStarsAndCoins follows after 0.5 s and leads to
 * ActiveButtonContainer, at once or after the reward has been on view. The continue button closes
 * the popup through the hub, so a click and a call from game code end in the same Hide.
 */
#include "ui/kui/LevelCompleteManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"
#include "ui/kui/PopupFade.h"

namespace KUI {

namespace {

// Picture indices by colour: popup background, stars' base, continue button.
struct Pictures {
    size_t popup, starsBase, button;
};

// The indices point into the sprite lists filled in data, so serving all colours takes at least
// four popup backgrounds, three star bases and five buttons. PINK, for example, uses background 3,
// star base 2 and button 1.
Pictures PicturesFor(LevelComplete::COLOR color) {
    switch (color) {
        case LevelComplete::COLOR::GREEN:
            return {1, 0, 4};
        case LevelComplete::COLOR::PINK:
            return {3, 2, 1};
        case LevelComplete::COLOR::GRAY:
            return {2, 1, 4};
        case LevelComplete::COLOR::BLUE:
        case LevelComplete::COLOR::TRANSPARENT:
            break;
    }
    // Blue and transparent share these pictures; a value outside the enumeration ends up here too.
    return {0, 2, 4};
}

}  // namespace

// While the component is disabled it is not subscribed, so the show action cannot bring it back;
// Show therefore switches the popup's objects and leaves the component itself enabled.
void LevelCompleteManager::OnEnable() {
    KUIActions::ShowLevelCompleteAction.Subscribe(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Subscribe(this, &LevelCompleteManager::Hide);
}

void LevelCompleteManager::OnDisable() {
    KUIActions::ShowLevelCompleteAction.Unsubscribe(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Unsubscribe(this, &LevelCompleteManager::Hide);
}

void LevelCompleteManager::OnStart() {
    if (ButtonContinue)
        ButtonContinue->onClick.AddListener(this, &LevelCompleteManager::ContinueClicked);
}

void LevelCompleteManager::ContinueClicked() {
    // Going through the hub tells the other subscribers that the popup closes; a direct call to
    // Hide would not.
    KUIActions::HideLevelCompleteAction.Invoke();
}

void LevelCompleteManager::SetSettings(LevelComplete::COINS coins, LevelComplete::COLOR color,
                                       LevelComplete::STARS starsSetting) {
    // A flag already true, from data or an earlier call, survives a NO here.
    if (coins != LevelComplete::COINS::NO) coinsON = true;
    // The label is written once, as "+10" for the default reward; a later change of the amount
    // alters what is credited but not this text until SetSettings runs again.
    if (coinsToEarnText) coinsToEarnText->text = detail::Cat("+", coinsRewardAtLevelCompletes);
    if (starsSetting != LevelComplete::STARS::NO) starsON = true;
    const Pictures p = PicturesFor(color);
    const std::string screen = detail::Cat("LevelCompleteManager on '", Owner().Name(), "'");
    detail::SetSprite(popUpImage, popupBackgrounds, p.popup, "popupBackgrounds", screen);
    detail::SetSprite(starsBaseImage, starsBaseSprites, p.starsBase, "starsBaseSprites", screen);
    if (ButtonContinue) {
        platform::Ref<platform::UIImage> buttonImage =
            ButtonContinue->GetComponent<platform::UIImage>();
        detail::SetSprite(buttonImage, buttonSprites, p.button, "buttonSprites", screen);
    }
}

void LevelCompleteManager::Show(int starsCount) {
    // Clears what an earlier Show left visible, so that button, stars and reward can appear again
    // in their turn.
    if (ButtonContinue) ButtonContinue->Owner().SetActive(false);
    if (starsContainer) starsContainer->SetActive(false);
    if (reward) reward->SetActive(false);

    // Counts of 4 or more are treated as 1. With stars on, 3 gives title index 2, while 0 is
    // raised to 1 and gives index 0. A negative count takes the random title and lights no star,
    // since k < n fails for each k.
    int n = starsCount < 4 ? starsCount : 1;
    const int r = platform::Random::Range(0, 3);
    int index;
    if (starsON) {
        if (n == 0) n = 1;
        index = n < 0 ? r : n - 1;
    } else {
        // Without stars there is no result to rank, so the title is random, and n = 0 skips the
        // star loop below.
        index = r;
        n = 0;
    }
    titleIndex_ = index;
    const auto i = static_cast<size_t>(index);
    // Title and emoticon share one index, so the two lists must be in the same order; a list that
    // is too short leaves the previous content in place.
    if (titleText && i < titleTexts.size()) titleText->text = titleTexts[i];
    if (emoticonImage && i < emoticons.size()) emoticonImage->sprite = emoticons[i];

    if (animator) animator->Owner().SetActive(true);
    if (n != 0) {
        // Every star is set, on or off, so stars lit for an earlier level do not linger: with n =
        // 2, stars 0 and 1 go on and star 2 goes off.
        for (size_t k = 0; k < stars.size(); ++k) {
            if (stars[k]) stars[k]->SetActive(static_cast<int>(k) < n);
        }
    } else if (starsContainer) {
        starsContainer->SetActive(false);
    }
    // The string has to match the name registered in Reflect, so rename the method in both places.
    Invoke("ActiveStarsAndCoins", 0.5f);
    if (container) container->SetActive(true);
    Fade(true);
}

// Only starts the exit; the objects that Show activated are not switched off here.
void LevelCompleteManager::Hide() {
    Fade(false);
    if (animator) animator->SetTrigger("hide");
}

void LevelCompleteManager::Fade(bool fadeIN) {
    detail::FadePanel(panelBackGround, fadeIN);
}

void LevelCompleteManager::ActiveStarsAndCoins() {
    if (starsON && starsContainer) starsContainer->SetActive(true);
    if (coinsON) {
        if (reward) reward->SetActive(true);
        Invoke("ActiveButtonContainer", 3.0f);
    } else {
        // With no reward to look at, the button follows in the same call, 0.5 s after Show.
        ActiveButtonContainer();
    }
}

void LevelCompleteManager::ActiveButtonContainer() {
    if (ButtonContinue) ButtonContinue->Owner().SetActive(true);
    // Each run credits the reward, so calling this method again by its reflected name pays out
    // another time.
    if (coinsON) KUIActions::AddCoinsAction.Invoke(coinsRewardAtLevelCompletes);
}

// titleIndex_ is left out because Show computes it anew each time. The two Active methods are
// private but listed, since Invoke refers to them by name.
void LevelCompleteManager::Reflect(platform::Reflector<LevelCompleteManager>& r) {
    r.Field("coinsON", &LevelCompleteManager::coinsON,
            "shows the coin reward and credits it; set by the settings")
        .Field("starsON", &LevelCompleteManager::starsON, "shows the stars; set by the settings")
        .Field("titleTexts", &LevelCompleteManager::titleTexts, "titles by title index 0..2")
        .Field("starsBaseSprites", &LevelCompleteManager::starsBaseSprites,
               "sprites of the stars' base, by colour")
        .Field("buttonSprites", &LevelCompleteManager::buttonSprites,
               "sprites of the continue button, by colour")
        .Field("emoticons", &LevelCompleteManager::emoticons, "emoticons by title index 0..2")
        .Field("popupBackgrounds", &LevelCompleteManager::popupBackgrounds,
               "sprites of the popup's background, by colour")
        .Field("popUpImage", &LevelCompleteManager::popUpImage, "the popup's background image")
        .Field("animator", &LevelCompleteManager::animator,
               "its object is activated on Show; its trigger \"hide\" takes the popup away")
        .Field("coinsToEarnText", &LevelCompleteManager::coinsToEarnText,
               "label showing the reward (\"+10\")")
        .Field("container", &LevelCompleteManager::container,
               "the popup's content, activated on Show")
        .Field("ButtonContinue", &LevelCompleteManager::ButtonContinue,
               "the continue button, shown after the reward")
        .Field("starsContainer", &LevelCompleteManager::starsContainer,
               "parent of the stars, shown when stars are on")
        .Field("stars", &LevelCompleteManager::stars, "the star objects, lit one per star earned")
        .Field("reward", &LevelCompleteManager::reward,
               "the coin reward's object, shown when coins are on")
        .Field("titleText", &LevelCompleteManager::titleText, "the title label")
        .Field("emoticonImage", &LevelCompleteManager::emoticonImage,
               "the image showing the emoticon of the title")
        .Field("starsBaseImage", &LevelCompleteManager::starsBaseImage, "the stars' base image")
        .Field("panelBackGround", &LevelCompleteManager::panelBackGround,
               "full-screen dimming panel whose colour is faded")
        .Field("coinsRewardAtLevelCompletes", &LevelCompleteManager::coinsRewardAtLevelCompletes,
               "coins credited for a won level while coins are on", "coins")
        .Method("Show", &LevelCompleteManager::Show)
        .Method("Hide", &LevelCompleteManager::Hide)
        .Method("ActiveStarsAndCoins", &LevelCompleteManager::ActiveStarsAndCoins)
        .Method("ActiveButtonContainer", &LevelCompleteManager::ActiveButtonContainer);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::LevelCompleteManager)
