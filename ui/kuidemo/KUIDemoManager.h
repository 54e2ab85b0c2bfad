#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UIButton;
}

namespace KUIDemo {

/// A panel of buttons that drives every screen of the kit through the facade. Its secondary
/// buttons appear only when the screen they drive exists (the hub callback has listeners).
class KUIDemoManager : public platform::Component {
    PLATFORM_OBJECT(KUIDemoManager, platform::Component)

    platform::Ref<platform::UIButton> BT_TUTORIAL;
    platform::Ref<platform::UIButton> BT_LVC;
    platform::Ref<platform::UIButton> BT_GO;
    platform::Ref<platform::UIButton> BT_PB_show;
    platform::Ref<platform::UIButton> BT_PB_add;
    platform::Ref<platform::UIButton> BT_PB_hide;
    platform::Ref<platform::UIButton> BT_PB_reset;
    platform::Ref<platform::UIButton> BT_Lev_show;
    platform::Ref<platform::UIButton> BT_Lev_add;
    platform::Ref<platform::UIButton> BT_Lev_hide;
    platform::Ref<platform::UIButton> BT_Lev_reset;
    platform::Ref<platform::UIButton> BT_gratification;
    platform::Ref<platform::UIButton> BT_completed;

    static KUIDemoManager* Instance() { return instance.Get(); }

    /// Hides the buttons of the progress bar and the level label until they are shown.
    void Initialization();
    void SetButtonsFunctions();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Tutorial();
    void LevelCompleted();
    void GameLost();
    void ProgressShow();
    void ProgressHide();
    void ProgressReset();
    void ProgressAdd();
    void LevelShow();
    void LevelHide();
    void LevelReset();
    void LevelAdd();
    void Gratification();
    void Completed();
    void SetProgressButtons(bool active);
    void SetLevelButtons(bool active);

    static inline platform::Ref<KUIDemoManager> instance;
};

}  // namespace KUIDemo
