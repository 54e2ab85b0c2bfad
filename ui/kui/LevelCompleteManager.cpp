/*
 * Runs the level-won popup as a timed sequence started by shared events. SetSettings fixes the
 * options and pictures; while enabled, the component answers the show and hide events. Show resets
 * the popup, chooses title, emoticon and stars, and schedules ActiveStarsAndCoins, which leads on
 * to ActiveButtonContainer at once or after the coin display. Delayed calls name their method by
 * string, the same strings that Reflect registers, so a rename must change both.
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
    // Serves BLUE, TRANSPARENT and a value outside the enumeration: background 0, stars' base 2,
    // button 4.
    return {0, 2, 4};
}

}  // namespace

void LevelCompleteManager::OnEnable() {
    KUIActions::ShowLevelCompleteAction.Subscribe(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Subscribe(this, &LevelCompleteManager::Hide);
}

// Must mirror OnEnable entry by entry, so that a disabled popup no longer answers the events.
void LevelCompleteManager::OnDisable() {
    KUIActions::ShowLevelCompleteAction.Unsubscribe(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Unsubscribe(this, &LevelCompleteManager::Hide);
}

void LevelCompleteManager::OnStart() {
    if (ButtonContinue)
        ButtonContinue->onClick.AddListener(this, &LevelCompleteManager::ContinueClicked);
}

// Raises the event instead of calling Hide directly; Hide runs through its own subscription, and
// other subscribers learn of the click as well.
void LevelCompleteManager::ContinueClicked() {
    KUIActions::HideLevelCompleteAction.Invoke();
}

void LevelCompleteManager::SetSettings(LevelComplete::COINS coins, LevelComplete::COLOR color,
                                       LevelComplete::STARS starsSetting) {
    // NO leaves the flag untouched, so a true value already held by the reflected field survives.
    if (coins != LevelComplete::COINS::NO) coinsON = true;
    // The default reward of 10 gives "+10".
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

// With stars on, 1 to 3 select title 0 to 2 and light that many stars; 0, or 4 and above, counts
// as 1. A negative count picks a random title and lights none. With stars off the title is random
// and the star container stays hidden.
void LevelCompleteManager::Show(int starsCount) {
    // Clears what an earlier Show left visible, as the later steps reveal these parts one by one.
    if (ButtonContinue) ButtonContinue->Owner().SetActive(false);
    if (starsContainer) starsContainer->SetActive(false);
    if (reward) reward->SetActive(false);

    int n = starsCount < 4 ? starsCount : 1;
    const int r = platform::Random::Range(0, 3);
    int index;
    if (starsON) {
        if (n == 0) n = 1;
        index = n < 0 ? r : n - 1;
    } else {
        index = r;
        n = 0;
    }
    titleIndex_ = index;
    const auto i = static_cast<size_t>(index);
    // An index past the end of a short list leaves the previous text or picture in place.
    if (titleText && i < titleTexts.size()) titleText->text = titleTexts[i];
    if (emoticonImage && i < emoticons.size()) emoticonImage->sprite = emoticons[i];

    if (animator) animator->Owner().SetActive(true);
    if (n != 0) {
        for (size_t k = 0; k < stars.size(); ++k) {
            // The comparison is made in int because n may be negative: as an unsigned value, -1
            // would be huge and light every star. With n = 2, stars 0 and 1 go on and star 2 off.
            if (stars[k]) stars[k]->SetActive(static_cast<int>(k) < n);
        }
    } else if (starsContainer) {
        starsContainer->SetActive(false);
    }
    Invoke("ActiveStarsAndCoins", 0.5f);
    if (container) container->SetActive(true);
    Fade(true);
}

void LevelCompleteManager::Hide() {
    Fade(false);
    if (animator) animator->SetTrigger("hide");
}

void LevelCompleteManager::Fade(bool fadeIN) {
    detail::FadePanel(panelBackGround, fadeIN);
}

void LevelCompleteManager::ActiveStarsAndCoins() {
    // Show has already set the single stars; turning on their container reveals them together.
    if (starsON && starsContainer) starsContainer->SetActive(true);
    if (coinsON) {
        if (reward) reward->SetActive(true);
        Invoke("ActiveButtonContainer", 3.0f);
    } else {
        ActiveButtonContainer();
    }
}

void LevelCompleteManager::ActiveButtonContainer() {
    if (ButtonContinue) ButtonContinue->Owner().SetActive(true);
    // The credit belongs to this step, and ContinueClicked adds no coins itself.
    if (coinsON) KUIActions::AddCoinsAction.Invoke(coinsRewardAtLevelCompletes);
}

// Fields are bound by these names, so changing a string breaks its link with stored data.
// titleIndex_ is left out because Show recomputes it.
void LevelCompleteManager::Reflect(platform::Reflector<LevelCompleteManager>& r) {
    r.Field("coinsON", &LevelCompleteManager::coinsON)
        .Field("starsON", &LevelCompleteManager::starsON)
        .Field("titleTexts", &LevelCompleteManager::titleTexts)
        .Field("starsBaseSprites", &LevelCompleteManager::starsBaseSprites)
        .Field("buttonSprites", &LevelCompleteManager::buttonSprites)
        .Field("emoticons", &LevelCompleteManager::emoticons)
        .Field("popupBackgrounds", &LevelCompleteManager::popupBackgrounds)
        .Field("popUpImage", &LevelCompleteManager::popUpImage)
        .Field("animator", &LevelCompleteManager::animator)
        .Field("coinsToEarnText", &LevelCompleteManager::coinsToEarnText)
        .Field("container", &LevelCompleteManager::container)
        .Field("ButtonContinue", &LevelCompleteManager::ButtonContinue)
        .Field("starsContainer", &LevelCompleteManager::starsContainer)
        .Field("stars", &LevelCompleteManager::stars)
        .Field("reward", &LevelCompleteManager::reward)
        .Field("titleText", &LevelCompleteManager::titleText)
        .Field("emoticonImage", &LevelCompleteManager::emoticonImage)
        .Field("starsBaseImage", &LevelCompleteManager::starsBaseImage)
        .Field("panelBackGround", &LevelCompleteManager::panelBackGround)
        .Field("coinsRewardAtLevelCompletes", &LevelCompleteManager::coinsRewardAtLevelCompletes)
        .Method("Show", &LevelCompleteManager::Show)
        .Method("Hide", &LevelCompleteManager::Hide)
        .Method("ActiveStarsAndCoins", &LevelCompleteManager::ActiveStarsAndCoins)
        .Method("ActiveButtonContainer", &LevelCompleteManager::ActiveButtonContainer);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::LevelCompleteManager)
