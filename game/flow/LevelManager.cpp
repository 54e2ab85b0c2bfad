/*
 * Carries a level from its first frame to the loading of the next one. OnStart wires the hub's
 * "GameOver" and the end screens' actions to this object, and OnDestroy undoes that wiring, with
 * hub_ and subscribed_ recording what was wired. EndLevel and GameOver each start a timed sequence
 * that reports the result and then shows a screen; the hide action of that screen comes back as
 * NextLevel or ReloadLevel.
 */
#include "game/flow/LevelManager.h"

#include "game/crew/CrewController.h"
#include "game/flow/GameSettings.h"
#include "game/flow/TimelineConnector.h"
#include "game/flow/events/EventManager.h"
#include "levelmanagement/SaveManager.h"
#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "services/analytics/KanalyticsManager.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIPrefabManager.h"

namespace Korvane {

using Analytics::KanalyticsManager;
using KUI::KUIActions;
using KUI::KUIPrefabManager;

namespace {
// Subscribing and unsubscribing both build their callback here, because StopListening removes a
// listener by equality: one bound to another object or method would not match.
platform::Callback<> GameOverCallback(LevelManager* self) {
    return platform::Callback<>::Bind(self, &LevelManager::GameOver);
}
}  // namespace

int32_t LevelManager::LevelIndex() const {
    // Without a loader, analytics and the stored progress get index 0.
    return levelManager ? levelManager->CurrentLevelIndex() : 0;
}

void LevelManager::OnStart() {
    // Decided before the hint is asked for: a hint nobody shows is never hidden
    // either.
    startOnTouch_ =
        KUIPrefabManager::Instance() == nullptr || KUIActions::TutorialShowAction.Count() == 0;
    if (KUIPrefabManager* ui = KUIPrefabManager::Instance()) {
        ui->ShowTutorial();
        ui->ShowLevelLabel();
    }
    if (EventManager* events = EventManager::instance()) {
        // Kept so that OnDestroy unsubscribes from this same hub, even if another one is
        // registered by then.
        hub_ = events;
        // With true, a hub that has no "GameOver" entry gets one; an entry from the scene data
        // just gains this listener.
        events->StartListening("GameOver", GameOverCallback(this), true);
    }
    if (SaveManager* save = SaveManager::Instance()) save->SaveLevelProgress(LevelIndex());
    KUIActions::HideLevelCompleteAction.Subscribe(this, &LevelManager::NextLevel);
    // Two actions lead to ReloadLevel, so each needs its own Unsubscribe in OnDestroy.
    KUIActions::ResetLevelLabelAction.Subscribe(this, &LevelManager::ReloadLevel);
    KUIActions::HideLevelLostAction.Subscribe(this, &LevelManager::ReloadLevel);
    subscribed_ = true;
}

void LevelManager::OnUpdate() {
    if (!startOnTouch_) return;
    if (!platform::Input::PointerPressed()) return;
    // Cleared before the event is raised, so one press starts the level and later presses stop at
    // the first check.
    startOnTouch_ = false;
    // Through the hub, as the hint's hiding would: the scene's "StartLevel" entry
    // is what starts the level, whatever else is wired to it.
    if (EventManager* events = EventManager::eventManager.Get())
        events->Invoke("StartLevel");
    else
        StartLevel();
}

void LevelManager::OnDestroy() {
    // The hub may already be gone with the same scene; its list went with it.
    if (EventManager* events = hub_.Get())
        events->StopListening("GameOver", GameOverCallback(this));
    hub_.Reset();
    // Still false if OnStart has not run, in which case there is nothing to unsubscribe.
    if (!subscribed_) return;
    KUIActions::HideLevelCompleteAction.Unsubscribe(this, &LevelManager::NextLevel);
    KUIActions::ResetLevelLabelAction.Unsubscribe(this, &LevelManager::ReloadLevel);
    KUIActions::HideLevelLostAction.Unsubscribe(this, &LevelManager::ReloadLevel);
    subscribed_ = false;
}

void LevelManager::StartLevel() {
    // The start can also arrive from the hub or another caller; clearing the flag here keeps a
    // later touch from raising "StartLevel" again.
    startOnTouch_ = false;
    if (KanalyticsManager::onLevelStart.Count())
        KanalyticsManager::onLevelStart.Invoke(LevelIndex());
    if (crew) crew->StartLevel();
}

void LevelManager::EndLevel() {
    if (crew) crew->EndLevel();
    if (winAnimation && winAnimation->director) winAnimation->StartAnimation();
    // The crew and the timeline react at once; only the report and the screen wait, inside the
    // sequence.
    StartSequence(LevelCompleted(4.0f));
}

void LevelManager::GameOver() {
    StartSequence(LevelGameOver(2.0f));
}

platform::Sequence LevelManager::LevelCompleted(float time) {
    // What follows runs after the wait, so the index, the listeners and the facade are looked up
    // at that moment, not when the win happened.
    co_await platform::WaitSeconds(time);
    if (KanalyticsManager::onLevelCompleted.Count())
        KanalyticsManager::onLevelCompleted.Invoke(LevelIndex(), 0);
    if (KUIPrefabManager* ui = KUIPrefabManager::Instance()) {
        ui->ShowLevelCompleted(0);
        ui->AddUpgradeLevelLabel();
    }
}

platform::Sequence LevelManager::LevelGameOver(float time) {
    co_await platform::WaitSeconds(time);
    // The report goes out before the screen appears, and each is skipped on its own when it has no
    // listener or no facade.
    if (KanalyticsManager::onLevelFaild.Count())
        KanalyticsManager::onLevelFaild.Invoke(LevelIndex());
    if (KUIPrefabManager* ui = KUIPrefabManager::Instance()) ui->ShowGameLost();
}

void LevelManager::NextLevel() {
    if (levelManager) levelManager->LoadNextLevel();
}

void LevelManager::ReloadLevel() {
    if (levelManager) levelManager->ReloadLevel();
}

void LevelManager::Reflect(platform::Reflector<LevelManager>& r) {
    r.Field("levelManager", &LevelManager::levelManager,
            "the level loader: the index reported and stored, and where continue goes")
        .Field("settings", &LevelManager::settings, "carried for designers; not read here")
        .Field("crew", &LevelManager::crew, "the level's crew, started by \"StartLevel\"")
        .Field("winAnimation", &LevelManager::winAnimation,
               "played on a win when it has a timeline player")
        .Field("gameOverAnimation", &LevelManager::gameOverAnimation,
               "carried for designers; the loss plays no timeline")
        .Method("StartLevel", &LevelManager::StartLevel)
        .Method("EndLevel", &LevelManager::EndLevel)
        .Method("GameOver", &LevelManager::GameOver)
        .Method("NextLevel", &LevelManager::NextLevel)
        .Method("ReloadLevel", &LevelManager::ReloadLevel);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::LevelManager)
