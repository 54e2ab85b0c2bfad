/*
 * Turns calls on one long-lived component into messages on the shared KUIActions hub, so game code
 * needs no reference to a screen. Creation registers the first facade, has KUIManager build the
 * screens from the settings and may then show the lobby; the operations further down keep no state
 * and forward to the hub. The screens must exist before an operation is called, because an action
 * reaches only those subscribed by then. ShowLevelCompleted is the one operation that consults the
 * settings before it forwards.
 */
#include "ui/kui/KUIPrefabManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "ui/kui/KUIActions.h"

namespace KUI {

void KUIPrefabManager::OnCreate() {
    platform::Engine& engine = platform::Engine::Current();
    // A second facade, say from a scene loaded again, gives way here: it destroys its own object
    // and returns before building anything, so the hub gets no second set of screens from it.
    if (instance) {
        engine.Destroy(Owner());
        return;
    }
    instance = this;
    engine.KeepAcrossLoads(Owner());
    // Has to come before ShowLobby: the screens subscribe while the factory runs, and an action
    // invoked earlier would find none of them.
    kuiManager = std::make_unique<KUIManager>(settings);
    if (autoShowLobby) ShowLobby();
}

// The comparison matters for a facade that gave way in OnCreate: its own destruction must not
// clear the registration of the first one.
void KUIPrefabManager::OnDestroy() {
    // Only a torn-down engine destroys the facade; leave no stale registration behind it.
    if (instance.Get() == this) instance.Reset();
}

void KUIPrefabManager::ShowLobby() {
    ShowTutorial();
    // 3 is the score to reach; a level with another target calls ShowProgressBar with its own
    // number.
    ShowProgressBar(3);
    ShowPause();
    ShowCoinsLabel();
}

void KUIPrefabManager::ShowLevelCompleted(int stars) {
    const KUISettings* s = kuiManager ? kuiManager->Settings().Get() : nullptr;
    // With stars set to NO, a call with 3 sends 0; without a factory or a settings asset the count
    // goes out unchanged.
    if (s && s->levelCompleteStars == LevelComplete::STARS::NO) stars = 0;
    KUIActions::ShowLevelCompleteAction.Invoke(stars);
}

void KUIPrefabManager::ShowGameLost() {
    KUIActions::ShowLevelLostAction.Invoke();
}
void KUIPrefabManager::HideGameLost() {
    KUIActions::HideLevelLostAction.Invoke();
}
// Invokes the same action as a click on the popup's continue button, so subscribers cannot tell
// the two apart.
void KUIPrefabManager::HideLevelCompleted() {
    KUIActions::HideLevelCompleteAction.Invoke();
}
void KUIPrefabManager::ShowProgressBar(int scoreToReach) {
    KUIActions::ShowProgressBarAction.Invoke(scoreToReach);
}
void KUIPrefabManager::HideProgressBar() {
    KUIActions::HideProgressBarAction.Invoke();
}
void KUIPrefabManager::ResetProgressBar() {
    KUIActions::ResetProgressBarAction.Invoke();
}
void KUIPrefabManager::AddPoints(int toAdd) {
    KUIActions::AddPointsAction.Invoke(toAdd);
}
void KUIPrefabManager::ShowTutorial() {
    KUIActions::TutorialShowAction.Invoke();
}
void KUIPrefabManager::ShowGratification(GratificationsManger::SENTENCE sentence) {
    KUIActions::ShowGratification.Invoke(sentence);
}
void KUIPrefabManager::ShowCicledCratification() {
    KUIActions::ShowGratificationsCicle.Invoke();
}
void KUIPrefabManager::ShowRandomGratification() {
    KUIActions::ShowRandomGratification.Invoke();
}
void KUIPrefabManager::ShowCompletedGratification() {
    KUIActions::ShowGratification.Invoke(GratificationsManger::SENTENCE::COMPLETED);
}
void KUIPrefabManager::ShowLevelLabel() {
    KUIActions::ShowLevelLabelAction.Invoke();
}
void KUIPrefabManager::HideLevelLabel() {
    KUIActions::HideLevelLabelAction.Invoke();
}
void KUIPrefabManager::ResetLevelLabel() {
    KUIActions::ResetLevelLabelAction.Invoke();
}
void KUIPrefabManager::AddUpgradeLevelLabel() {
    KUIActions::UpgradeLevelLabelAction.Invoke();
}
void KUIPrefabManager::ShowPause() {
    KUIActions::ShowPauseAction.Invoke();
}
void KUIPrefabManager::ShowCoinsLabel() {
    KUIActions::ShowCoinsLabelAction.Invoke();
}
void KUIPrefabManager::HideCoinsLabel() {
    KUIActions::HideCoinsLabelAction.Invoke();
}
// The level-complete popup invokes this action itself when coins are on, so adding its reward here
// as well would count it twice.
void KUIPrefabManager::AddCoins(int toAdd) {
    KUIActions::AddCoinsAction.Invoke(toAdd);
}
void KUIPrefabManager::RemoveCoins(int toRemove) {
    KUIActions::RemoveCoinsAction.Invoke(toRemove);
}

// Odd spellings such as ShowCicledCratification are part of the registered names, so a rename has
// to reach whoever uses the string as well as the method.
void KUIPrefabManager::Reflect(platform::Reflector<KUIPrefabManager>& r) {
    r.Field("settings", &KUIPrefabManager::settings, "which screens exist and their colours")
        .Field("autoShowLobby", &KUIPrefabManager::autoShowLobby,
               "show the lobby screens right after creation")
        .Method("ShowLobby", &KUIPrefabManager::ShowLobby)
        .Method("ShowGameLost", &KUIPrefabManager::ShowGameLost)
        .Method("HideGameLost", &KUIPrefabManager::HideGameLost)
        .Method("ShowLevelCompleted", &KUIPrefabManager::ShowLevelCompleted)
        .Method("HideLevelCompleted", &KUIPrefabManager::HideLevelCompleted)
        .Method("ShowProgressBar", &KUIPrefabManager::ShowProgressBar)
        .Method("HideProgressBar", &KUIPrefabManager::HideProgressBar)
        .Method("ResetProgressBar", &KUIPrefabManager::ResetProgressBar)
        .Method("AddPoints", &KUIPrefabManager::AddPoints)
        .Method("ShowTutorial", &KUIPrefabManager::ShowTutorial)
        .Method("ShowGratification", &KUIPrefabManager::ShowGratification)
        .Method("ShowCicledCratification", &KUIPrefabManager::ShowCicledCratification)
        .Method("ShowRandomGratification", &KUIPrefabManager::ShowRandomGratification)
        .Method("ShowCompletedGratification", &KUIPrefabManager::ShowCompletedGratification)
        .Method("ShowLevelLabel", &KUIPrefabManager::ShowLevelLabel)
        .Method("HideLevelLabel", &KUIPrefabManager::HideLevelLabel)
        .Method("ResetLevelLabel", &KUIPrefabManager::ResetLevelLabel)
        .Method("AddUpgradeLevelLabel", &KUIPrefabManager::AddUpgradeLevelLabel)
        .Method("ShowPause", &KUIPrefabManager::ShowPause)
        .Method("ShowCoinsLabel", &KUIPrefabManager::ShowCoinsLabel)
        .Method("HideCoinsLabel", &KUIPrefabManager::HideCoinsLabel)
        .Method("AddCoins", &KUIPrefabManager::AddCoins)
        .Method("RemoveCoins", &KUIPrefabManager::RemoveCoins);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::KUIPrefabManager)
