/*
 * Turns button clicks into KUIActions events and reacts to those same events. A click handler does
 * not change the menu itself: it invokes a hub action, and the subscribed method updates opened,
 * the sprite and the animator, so other code can drive the menu the same way. opened decides which
 * action a click on buttonPause sends and whether restart and vibration clicks count.
 * isVibrationOn is loaded from the store in OnStart and written back on each toggle. A restart
 * closes the menu first and calls the level loader after a short delay.
 */
#include "ui/kui/PauseManager.h"

#include "levelmanagement/LevelLoadManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"

namespace KUI {

void PauseManager::OnEnable() {
    KUIActions::ShowPauseAction.Subscribe(this, &PauseManager::ShowLobby);
    KUIActions::PauseOpenAction.Subscribe(this, &PauseManager::PauseOpen);
    KUIActions::PauseCloseAction.Subscribe(this, &PauseManager::PauseClose);
    KUIActions::ClickVibrationAction.Subscribe(this, &PauseManager::ChangeVibrationStatus);
    KUIActions::ClickRestartAction.Subscribe(this, &PauseManager::Restart);
    KUIActions::ShowLevelCompleteAction.Subscribe(this, &PauseManager::HideOnShowLevelComplete);
    // PauseClose takes no argument and fits this action directly; ShowLevelCompleteAction passes
    // an int, which is why it goes through HideOnShowLevelComplete.
    KUIActions::ShowLevelLostAction.Subscribe(this, &PauseManager::PauseClose);
}

// Mirrors OnEnable pair by pair; a subscription added there needs its counterpart here, or the hub
// keeps calling a disabled menu.
void PauseManager::OnDisable() {
    KUIActions::ShowPauseAction.Unsubscribe(this, &PauseManager::ShowLobby);
    KUIActions::PauseOpenAction.Unsubscribe(this, &PauseManager::PauseOpen);
    KUIActions::PauseCloseAction.Unsubscribe(this, &PauseManager::PauseClose);
    KUIActions::ClickVibrationAction.Unsubscribe(this, &PauseManager::ChangeVibrationStatus);
    KUIActions::ClickRestartAction.Unsubscribe(this, &PauseManager::Restart);
    KUIActions::ShowLevelCompleteAction.Unsubscribe(this, &PauseManager::HideOnShowLevelComplete);
    KUIActions::ShowLevelLostAction.Unsubscribe(this, &PauseManager::PauseClose);
}

void PauseManager::OnStart() {
    SetPauseSprite(0);
    // A missing key reads as 1, so vibration starts on; a stored value other than 1 reads as off.
    // The button image is set after this because it depends on the flag.
    isVibrationOn = platform::Store::GetInt(kKey, 1) == 1;
    SetVibrationButtonImage();
    if (buttonPause) buttonPause->onClick.AddListener(this, &PauseManager::PauseClicked);
    if (buttonRefresh) buttonRefresh->onClick.AddListener(this, &PauseManager::RestartClicked);
    if (buttonVibration)
        buttonVibration->onClick.AddListener(this, &PauseManager::VibrationClicked);
}

void PauseManager::PauseClicked() {
    if (opened)
        KUIActions::PauseCloseAction.Invoke();
    else
        KUIActions::PauseOpenAction.Invoke();
}

// A second click during the restart delay is dropped, since Restart has already closed the menu
// and cleared opened.
void PauseManager::RestartClicked() {
    if (opened) KUIActions::ClickRestartAction.Invoke();
}

void PauseManager::VibrationClicked() {
    if (opened) KUIActions::ClickVibrationAction.Invoke();
}

void PauseManager::SetPauseSprite(size_t index) {
    if (!buttonPause) return;
    auto* image = buttonPause->GetComponent<platform::UIImage>();
    if (image && index < buttonPauseSprites.size()) image->sprite = buttonPauseSprites[index];
}

void PauseManager::ShowLobby() {
    opened = false;
    if (animator) animator->Owner().SetActive(true);
}

void PauseManager::PauseOpen() {
    opened = true;
    SetPauseSprite(1);
    if (animator) animator->SetTrigger("open");
}

void PauseManager::PauseClose() {
    // Level end, restart and a click can all ask for a close; the guard keeps a closed menu from
    // getting a stray "close" trigger.
    if (!opened) return;
    opened = false;
    SetPauseSprite(0);
    if (animator) animator->SetTrigger("close");
}

void PauseManager::HideOnShowLevelComplete(int) {
    PauseClose();
}

void PauseManager::ChangeVibrationStatus() {
    isVibrationOn = !isVibrationOn;
    platform::Store::SetInt(kKey, isVibrationOn ? 1 : 0);
    SetVibrationButtonImage();
}

void PauseManager::SetVibrationButtonImage() {
    if (!buttonVibration) return;
    auto* image = buttonVibration->GetComponent<platform::UIImage>();
    // The index runs opposite to the stored value: on is stored as 1 but uses sprite 0.
    const size_t index = isVibrationOn ? 0 : 1;
    if (image && index < buttonVibrationSprites.size())
        image->sprite = buttonVibrationSprites[index];
}

void PauseManager::Restart() {
    KUIActions::PauseCloseAction.Invoke();
    // The delay leaves 0.15 s for the fold to show before the level reloads. The method is given
    // by name, so the string has to match the entry in Reflect.
    Invoke("RestartLevel", 0.15f);
}

void PauseManager::RestartLevel() {
    // The loader is a settings asset shared by every level scene, so the kit reaches it
    // without knowing the game's level manager.
    LevelLoadManager* loader = LevelLoadManager::Instance();
    if (!loader) {
        platform::Console::Warning("PauseManager: restart found no level loader; nothing reloaded");
        return;
    }
    loader->ReloadLevel();
}

void PauseManager::Reflect(platform::Reflector<PauseManager>& r) {
    r.Field("buttonVibrationSprites", &PauseManager::buttonVibrationSprites,
            "0 vibration on, 1 off")
        .Field("buttonPauseSprites", &PauseManager::buttonPauseSprites, "0 menu closed, 1 open")
        .Field("buttonPause", &PauseManager::buttonPause,
               "the button that opens and closes the menu")
        .Field("buttonVibration", &PauseManager::buttonVibration, "the menu's vibration switch")
        .Field("buttonRefresh", &PauseManager::buttonRefresh,
               "the menu's button that restarts the level")
        .Field("animator", &PauseManager::animator,
               "triggers \"open\" and \"close\"; its object is activated by ShowLobby")
        .Method("ShowLobby", &PauseManager::ShowLobby)
        .Method("PauseOpen", &PauseManager::PauseOpen)
        .Method("PauseClose", &PauseManager::PauseClose)
        .Method("HideOnShowLevelComplete", &PauseManager::HideOnShowLevelComplete)
        .Method("ChangeVibrationStatus", &PauseManager::ChangeVibrationStatus)
        .Method("Restart", &PauseManager::Restart)
        .Method("RestartLevel", &PauseManager::RestartLevel);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::PauseManager)
