#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class UIButton;
}  // namespace platform

namespace KUI {

/// A corner button that unfolds into restart and vibration buttons. Remembers the vibration
/// switch under "vibrationIsON" and folds itself when a level ends. It never pauses the game.
class PauseManager : public platform::Component {
    PLATFORM_OBJECT(PauseManager, platform::Component)

    /// 0 vibration on, 1 off.
    std::vector<std::string> buttonVibrationSprites;
    /// 0 menu closed, 1 open.
    std::vector<std::string> buttonPauseSprites;
    platform::Ref<platform::UIButton> buttonPause;
    platform::Ref<platform::UIButton> buttonVibration;
    platform::Ref<platform::UIButton> buttonRefresh;
    /// Triggers "open" and "close"; its object is activated by ShowLobby.
    platform::Ref<platform::Animator> animator;
    /// The vibration switch as the menu knows it.
    static inline bool isVibrationOn = true;
    bool opened = false;

    void ShowLobby();
    void PauseOpen();
    void PauseClose();
    void HideOnShowLevelComplete(int stars);
    void ChangeVibrationStatus();
    /// Folds the menu through the hub and reloads the level 0.15 s later.
    void Restart();

    static constexpr const char* kKey = "vibrationIsON";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void RestartLevel();
    void SetVibrationButtonImage();
    void SetPauseSprite(size_t index);
    void PauseClicked();
    void RestartClicked();
    void VibrationClicked();
};

}  // namespace KUI
