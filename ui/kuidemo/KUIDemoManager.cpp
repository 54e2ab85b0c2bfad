/*
 * Wires a panel of demo buttons to the KUI screens. OnCreate keeps one panel alive across scene
 * loads; OnStart hides the buttons that make sense only with a visible bar or label and then
 * connects the clicks. A click calls KUIPrefabManager, and the show and hide handlers of the bar
 * and the label also switch the matching group of buttons, provided the hub action has listeners.
 * The panel keeps no copy of the screens' state.
 */
#include "ui/kuidemo/KUIDemoManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UIButton.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIPrefabManager.h"

namespace KUIDemo {

using KUI::KUIActions;
using KUI::KUIPrefabManager;

namespace {

void SetActive(const platform::Ref<platform::UIButton>& button, bool active) {
    if (button) button->Owner().SetActive(active);
}

// An unassigned button is skipped, so a panel with only some of the buttons still works.
void Listen(const platform::Ref<platform::UIButton>& button, KUIDemoManager* self,
            void (KUIDemoManager::*method)()) {
    if (button) button->onClick.AddListener(self, method);
}

}  // namespace

void KUIDemoManager::OnCreate() {
    platform::Engine& engine = platform::Engine::Current();
    // A scene loaded again can bring its own panel; the first one survives, and the newcomer
    // removes its object without claiming instance or being kept.
    if (instance) {
        engine.Destroy(Owner());
        return;
    }
    instance = this;
    engine.KeepAcrossLoads(Owner());
}

void KUIDemoManager::OnDestroy() {
    // A duplicate being destroyed must leave instance alone, since it points to the surviving
    // panel.
    if (instance.Get() == this) instance.Reset();
}

void KUIDemoManager::OnStart() {
    // These are application-wide settings, 60 frames per second with vertical sync off, so they
    // hold for the screens on show too.
    platform::Application::TargetFrameRate(60);
    platform::Application::VSyncCount(0);
    Initialization();
    SetButtonsFunctions();
}

void KUIDemoManager::Initialization() {
    SetProgressButtons(false);
    SetLevelButtons(false);
}

// BT_PB_show is left out of the group, so that there is still a way to bring the bar back.
void KUIDemoManager::SetProgressButtons(bool active) {
    SetActive(BT_PB_add, active);
    SetActive(BT_PB_reset, active);
    SetActive(BT_PB_hide, active);
}

// As with the bar, the show button is not switched and stays available.
void KUIDemoManager::SetLevelButtons(bool active) {
    SetActive(BT_Lev_hide, active);
    SetActive(BT_Lev_reset, active);
    SetActive(BT_Lev_add, active);
}

void KUIDemoManager::SetButtonsFunctions() {
    Listen(BT_TUTORIAL, this, &KUIDemoManager::Tutorial);
    Listen(BT_LVC, this, &KUIDemoManager::LevelCompleted);
    Listen(BT_GO, this, &KUIDemoManager::GameLost);
    Listen(BT_PB_show, this, &KUIDemoManager::ProgressShow);
    Listen(BT_PB_hide, this, &KUIDemoManager::ProgressHide);
    Listen(BT_PB_reset, this, &KUIDemoManager::ProgressReset);
    Listen(BT_PB_add, this, &KUIDemoManager::ProgressAdd);
    Listen(BT_Lev_show, this, &KUIDemoManager::LevelShow);
    Listen(BT_Lev_hide, this, &KUIDemoManager::LevelHide);
    Listen(BT_Lev_reset, this, &KUIDemoManager::LevelReset);
    Listen(BT_Lev_add, this, &KUIDemoManager::LevelAdd);
    Listen(BT_gratification, this, &KUIDemoManager::Gratification);
    Listen(BT_completed, this, &KUIDemoManager::Completed);
}

// Each click reaches the facade anew: it may be created after the panel.
#define KUI_FACADE(call)                                                     \
    do {                                                                     \
        if (KUIPrefabManager* kui = KUIPrefabManager::Instance()) kui->call; \
    } while (false)

// With no facade present the macro does nothing, so the click is ignored without a message.
void KUIDemoManager::Tutorial() {
    KUI_FACADE(ShowTutorial());
}
void KUIDemoManager::LevelCompleted() {
    KUI_FACADE(ShowLevelCompleted(platform::Random::Range(0, 4)));
}
void KUIDemoManager::GameLost() {
    KUI_FACADE(ShowGameLost());
}

void KUIDemoManager::ProgressShow() {
    KUI_FACADE(ShowProgressBar(25));
    // Asked after the call, so a bar that subscribes while being created counts. With no listener
    // there is no bar to control, and the buttons stay hidden.
    if (KUIActions::ShowProgressBarAction.HasListeners()) SetProgressButtons(true);
}

void KUIDemoManager::ProgressHide() {
    KUI_FACADE(HideProgressBar());
    if (KUIActions::HideProgressBarAction.HasListeners()) SetProgressButtons(false);
}

void KUIDemoManager::ProgressReset() {
    KUI_FACADE(ResetProgressBar());
}
void KUIDemoManager::ProgressAdd() {
    // Against the 25 passed in ProgressShow, five clicks of 5 fill the bar.
    KUI_FACADE(AddPoints(5));
}

void KUIDemoManager::LevelShow() {
    KUI_FACADE(ShowLevelLabel());
    if (KUIActions::ShowLevelLabelAction.HasListeners()) SetLevelButtons(true);
}

void KUIDemoManager::LevelHide() {
    KUI_FACADE(HideLevelLabel());
    // The same test as on showing: with nobody listening the hide reaches no label, so the buttons
    // are left alone.
    if (KUIActions::HideLevelLabelAction.HasListeners()) SetLevelButtons(false);
}

void KUIDemoManager::LevelReset() {
    KUI_FACADE(ResetLevelLabel());
}

void KUIDemoManager::LevelAdd() {
    KUI_FACADE(AddUpgradeLevelLabel());
    // The raise comes first and the show second, so the label is asked to appear once the level
    // has changed.
    KUI_FACADE(ShowLevelLabel());
}

void KUIDemoManager::Gratification() {
    KUI_FACADE(ShowCicledCratification());
}
void KUIDemoManager::Completed() {
    KUI_FACADE(ShowCompletedGratification());
}

#undef KUI_FACADE

// Each button field is registered so that it can be assigned in data; one left unset is tolerated
// by SetActive and Listen.
void KUIDemoManager::Reflect(platform::Reflector<KUIDemoManager>& r) {
    r.Field("BT_TUTORIAL", &KUIDemoManager::BT_TUTORIAL, "button that shows the tutorial hint")
        .Field("BT_LVC", &KUIDemoManager::BT_LVC, "button that shows the level complete screen")
        .Field("BT_GO", &KUIDemoManager::BT_GO, "button that shows the level lost screen")
        .Field("BT_PB_show", &KUIDemoManager::BT_PB_show, "button that shows the progress bar")
        .Field("BT_PB_add", &KUIDemoManager::BT_PB_add,
               "button that adds a point to the progress bar")
        .Field("BT_PB_hide", &KUIDemoManager::BT_PB_hide, "button that hides the progress bar")
        .Field("BT_PB_reset", &KUIDemoManager::BT_PB_reset, "button that resets the progress bar")
        .Field("BT_Lev_show", &KUIDemoManager::BT_Lev_show, "button that shows the level label")
        .Field("BT_Lev_add", &KUIDemoManager::BT_Lev_add,
               "button that raises the level label by one")
        .Field("BT_Lev_hide", &KUIDemoManager::BT_Lev_hide, "button that hides the level label")
        .Field("BT_Lev_reset", &KUIDemoManager::BT_Lev_reset,
               "button that resets the level label to 1")
        .Field("BT_gratification", &KUIDemoManager::BT_gratification,
               "button that shows the next praise message of the cycle")
        .Field("BT_completed", &KUIDemoManager::BT_completed,
               "button that shows the \"completed\" praise message")
        .Method("Initialization", &KUIDemoManager::Initialization)
        .Method("SetButtonsFunctions", &KUIDemoManager::SetButtonsFunctions);
}

}  // namespace KUIDemo

PLATFORM_REGISTER_TYPE(KUIDemo::KUIDemoManager)
