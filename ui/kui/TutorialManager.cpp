/*
 * Shows and hides a hint in response to two hub actions and turns the first pointer activity after
 * a show into a hide. OnUpdate polls the pointer, UserIterationTrigged decides between hiding now
 * and waiting out the minimum time, and both ways end in HideTutorial, which invokes
 * TutorialHideAction. That action comes back to Hide and SetActivationState here, so the hint goes
 * away by the same path whoever sends it. triggeredHide blocks further touches until the next
 * Show.
 */
#include "ui/kui/TutorialManager.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/ui/UIButton.h"
#include "services/log/PrintMachineHandler.h"
#include "ui/kui/KUIActions.h"

namespace KUI {

using Print = PrintMachineHandler;

void TutorialManager::OnEnable() {
    KUIActions::TutorialShowAction.Subscribe(this, &TutorialManager::Show);
    // Subscribed after Show, and below after Hide, because it applies the isShowing value they
    // set.
    KUIActions::TutorialShowAction.Subscribe(this, &TutorialManager::SetActivationState);
    KUIActions::TutorialHideAction.Subscribe(this, &TutorialManager::Hide);
    KUIActions::TutorialHideAction.Subscribe(this, &TutorialManager::SetActivationState);
    // Cleared first so that a changed child tree cannot leave an old reference behind.
    tutorialContainer.Reset();
    buttonBackGround.Reset();
    if (Owner().ChildCount() > 0) {
        platform::SceneObject& content = Owner().Child(0);
        tutorialContainer = &content;
        if (content.ChildCount() > 0)
            buttonBackGround = content.Child(0).GetComponent<platform::UIButton>();
    }
}

void TutorialManager::OnDisable() {
    KUIActions::TutorialShowAction.Unsubscribe(this, &TutorialManager::Show);
    KUIActions::TutorialShowAction.Unsubscribe(this, &TutorialManager::SetActivationState);
    KUIActions::TutorialHideAction.Unsubscribe(this, &TutorialManager::Hide);
    KUIActions::TutorialHideAction.Unsubscribe(this, &TutorialManager::SetActivationState);
    // A pending hide must not announce itself, and so start a level, after this component is
    // disabled.
    StopSequence(scheduledHide);
    scheduledHide = {};
}

void TutorialManager::OnUpdate() {
    if (triggeredHide) return;
    // A finger already down when the hint appears counts as well; the hint then hides once the
    // minimum time has passed.
    if (platform::Input::PointerHeld() || platform::Input::PointerPressed() ||
        platform::Input::PointerReleased())
        UserIterationTrigged();
}

void TutorialManager::Show() {
    Print::Print("KUI:ACTION:TUTORIAL:show", Print::TYPE::DEBUG, Print::COLOR::NONE);
    isShowing = true;
    // A hide still pending from a touch before this Show would cut the new hint short
    // (and start the level twice): the new hint waits for its own touch.
    StopSequence(scheduledHide);
    scheduledHide = {};
    timeWhenShowIsCalled = platform::Time::RealtimeSinceStartup();
    if (buttonBackGround) buttonBackGround->Owner().SetActive(true);
    if (tutorialContainer) tutorialContainer->SetActive(true);
    triggeredHide = false;
}

void TutorialManager::Hide() {
    Print::Print("KUI:ACTION:TUTORIAL:hide", Print::TYPE::DEBUG, Print::COLOR::NONE);
    isShowing = false;
}

void TutorialManager::SetActivationState() {
    if (buttonBackGround) buttonBackGround->Owner().SetActive(isShowing);
    if (tutorialContainer) tutorialContainer->SetActive(isShowing);
}

void TutorialManager::UserIterationTrigged() {
    if (triggeredHide) return;
    triggeredHide = true;
    const float now = platform::Time::RealtimeSinceStartup();
    const float elapsed = std::fabs(now - timeWhenShowIsCalled);
    // With the default of 1 s, a touch 0.4 s after Show schedules the hide 0.6 s later; a touch at
    // 1.2 s hides at once.
    if (elapsed < timeNotInteractable) {
        StopSequence(scheduledHide);
        scheduledHide = StartSequence(ScheduleHideTutorial(timeNotInteractable - elapsed));
        Print::Print("KUI:TUTORIAL:hide cannot call", Print::TYPE::DEBUG, Print::COLOR::RED);
    } else {
        HideTutorial();
    }
    Print::Print("KUI:TUTORIAL:user interacted", Print::TYPE::DEBUG, Print::COLOR::NONE);
}

platform::Sequence TutorialManager::ScheduleHideTutorial(float time) {
    co_await platform::WaitRealSeconds(time);
    // Cleared before the announcement: a listener may call Show or disable this object, and either
    // would then try to stop the sequence that is still running.
    scheduledHide = {};
    HideTutorial();
}

void TutorialManager::HideTutorial() {
    KUIActions::TutorialHideAction.Invoke();
}

void TutorialManager::Reflect(platform::Reflector<TutorialManager>& r) {
    r.Field("timeNotInteractable", &TutorialManager::timeNotInteractable,
            "least real seconds a shown hint stays; a touch before that hides it when time is up",
            "s")
        .Method("Show", &TutorialManager::Show)
        .Method("SetActivationState", &TutorialManager::SetActivationState)
        .Method("Hide", &TutorialManager::Hide)
        .Method("UserIterationTrigged", &TutorialManager::UserIterationTrigged);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::TutorialManager)
