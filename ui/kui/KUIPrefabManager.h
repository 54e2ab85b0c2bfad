#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/GratificationsManger.h"
#include "ui/kui/KUIManager.h"
#include "ui/kui/KUISettings.h"

namespace KUI {

/// The kit's facade: one live instance, kept across scene loads. Its creation builds the
/// screens chosen in `settings`; each operation then invokes one hub callback (nothing
/// happens when that screen was not created).
class KUIPrefabManager : public platform::Component {
    PLATFORM_OBJECT(KUIPrefabManager, platform::Component)

    platform::Ref<KUISettings> settings;
    /// Show the lobby screens right after creation.
    bool autoShowLobby = false;

    /// The registered facade; null until the first one is created.
    static KUIPrefabManager* Instance() { return instance.Get(); }
    /// The factory built at creation; null on a facade that gave way to an earlier one.
    const KUIManager* Manager() const { return kuiManager.get(); }

    /// Tutorial, progress bar with 3, pause, coins label, in that order.
    void ShowLobby();
    void ShowGameLost();
    void HideGameLost();
    /// Passes 0 stars when the settings say the screen shows none.
    void ShowLevelCompleted(int stars);
    void HideLevelCompleted();
    void ShowProgressBar(int scoreToReach);
    void HideProgressBar();
    void ResetProgressBar();
    void AddPoints(int toAdd);
    void ShowTutorial();
    void ShowGratification(GratificationsManger::SENTENCE sentence);
    void ShowCicledCratification();
    void ShowRandomGratification();
    void ShowCompletedGratification();
    void ShowLevelLabel();
    void HideLevelLabel();
    void ResetLevelLabel();
    void AddUpgradeLevelLabel();
    void ShowPause();
    void ShowCoinsLabel();
    void HideCoinsLabel();
    void AddCoins(int toAdd);
    void RemoveCoins(int toRemove);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<KUIPrefabManager> instance;
    std::unique_ptr<KUIManager> kuiManager;
};

}  // namespace KUI
