/*
 * Drives a level number label that fades in and out, with a counter kept in the store. Showing
 * reads the store again before it fades the label in, while an upgrade changes and saves the
 * number without touching the text. The loaded_ flag records that currentLevel agrees with the
 * store, so an upgrade reads first only when nothing has done so yet. Settings choose the text
 * colour and should precede showing, because they also make the label transparent.
 */
#include "ui/kui/KUILevelManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/storage/Store.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"
#include "ui/kui/StoredCounter.h"

namespace KUI {

void KUILevelManager::OnEnable() {
    KUIActions::ShowLevelLabelAction.Subscribe(this, &KUILevelManager::Show);
    KUIActions::HideLevelLabelAction.Subscribe(this, &KUILevelManager::Hide);
    KUIActions::UpgradeLevelLabelAction.Subscribe(this, &KUILevelManager::UpdateLevel);
    KUIActions::ResetLevelLabelAction.Subscribe(this, &KUILevelManager::Reset);
}

void KUILevelManager::OnDisable() {
    KUIActions::ShowLevelLabelAction.Unsubscribe(this, &KUILevelManager::Show);
    KUIActions::HideLevelLabelAction.Unsubscribe(this, &KUILevelManager::Hide);
    KUIActions::UpgradeLevelLabelAction.Unsubscribe(this, &KUILevelManager::UpdateLevel);
    KUIActions::ResetLevelLabelAction.Unsubscribe(this, &KUILevelManager::Reset);
}

void KUILevelManager::SetSettings(KUILevel::COLOR_LEVEL colorLevel) {
    // Colour values start at 1 and the list at 0: WHITE (1) takes entry 0 and PURPLE (6) entry 5.
    // NONE gives -1 and is refused, with the message adding the 1 back to report value 0.
    const int index = static_cast<int>(colorLevel) - 1;
    if (index < 0 || index >= static_cast<int>(colorsText.size())) {
        platform::Console::Error(detail::Cat("KUILevelManager on '", Owner().Name(),
                                             "': no text colour for colour value ", index + 1, " (",
                                             colorsText.size(), " colours)"));
        return;
    }
    if (!textLevel) return;
    platform::Color c = colorsText[static_cast<size_t>(index)];
    // Changes a local copy, so the configured colour keeps its own alpha.
    c.a = 0.0f;
    textLevel->color = c;
}

void KUILevelManager::Show() {
    currentLevel = detail::ReadAtLeast(kKey, 1, 1, "KUILevelManager");
    loaded_ = true;
    UpdateTextUI();
    if (!textLevel) return;
    // A fade still running from Hide would go on pulling the alpha towards 0 against the new one.
    platform::Tweens::Kill(textLevel);
    platform::UITweens::FadeTo(*textLevel, 1.0f, speedAnimation);
}

// Only the alpha goes down; the label object stays active, so Show has nothing to switch back on.
void KUILevelManager::Hide() {
    if (!textLevel) return;
    platform::Tweens::Kill(textLevel);
    platform::UITweens::FadeTo(*textLevel, 0.0f, speedAnimation);
}

void KUILevelManager::UpdateLevel() {
    // With 7 stored and no Show so far, counting from the default would save 2 over it; reading
    // first gives 8.
    if (!loaded_) {
        currentLevel = detail::ReadAtLeast(kKey, 1, 1, "KUILevelManager");
        loaded_ = true;
    }
    currentLevel = detail::AddWithin(currentLevel, 1, 1, kKey, "KUILevelManager");
    platform::Store::SetInt(kKey, currentLevel);
}

void KUILevelManager::Reset() {
    currentLevel = 1;
    // The store is about to hold this same 1, so a following upgrade can count from memory and
    // gives 2.
    loaded_ = true;
    platform::Store::SetInt(kKey, 1);
    UpdateTextUI();
}

void KUILevelManager::UpdateTextUI() {
    // Writes the bare number, with no caption around it.
    if (textLevel) textLevel->text = std::to_string(currentLevel);
}

void KUILevelManager::Reflect(platform::Reflector<KUILevelManager>& r) {
    r.Field("colorsText", &KUILevelManager::colorsText,
            "text colours for WHITE .. PURPLE, at the colour's value - 1")
        .Field("textLevel", &KUILevelManager::textLevel, "the label showing \"Level N\"")
        .Field("speedAnimation", &KUILevelManager::speedAnimation, "seconds of the fade in and out",
               "s")
        .Method("SetSettings", &KUILevelManager::SetSettings)
        .Method("Show", &KUILevelManager::Show)
        .Method("Hide", &KUILevelManager::Hide)
        .Method("UpdateLevel", &KUILevelManager::UpdateLevel)
        .Method("Reset", &KUILevelManager::Reset);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::KUILevelManager)
