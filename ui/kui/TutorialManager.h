#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class UIButton;
}

namespace KUI {

/// The gesture hint: shown through the hub, hidden by the player's first touch once it has
/// stayed `timeNotInteractable` seconds of real time. Hiding it announces
/// TutorialHideAction, which is what starts a level.
class TutorialManager : public platform::Component {
    PLATFORM_OBJECT(TutorialManager, platform::Component)

    /// Least real seconds a shown hint stays; a touch before that hides it when time is up.
    float timeNotInteractable = 1.0f;
    /// The hint's content: the first child of this object (found on enable).
    platform::Ref<platform::SceneObject> tutorialContainer;
    /// The full-screen button on the container's first child (found on enable).
    platform::Ref<platform::UIButton> buttonBackGround;

    void Show();
    /// Background and content are active exactly while the hint is meant to show.
    void SetActivationState();
    void Hide();
    /// Takes the player's interaction, once per shown hint.
    void UserIterationTrigged();
    /// Waits `time` real seconds, then hides the hint through the hub.
    platform::Sequence ScheduleHideTutorial(float time);

    float TimeWhenShowIsCalled() const { return timeWhenShowIsCalled; }
    bool IsShowing() const { return isShowing; }
    bool TriggeredHide() const { return triggeredHide; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void HideTutorial();

    float timeWhenShowIsCalled = 0.0f;
    bool isShowing = false;
    bool triggeredHide = false;
    platform::SequenceHandle scheduledHide;
};

}  // namespace KUI
