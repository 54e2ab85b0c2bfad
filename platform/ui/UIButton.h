#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Color.h"

namespace platform {

class UIGraphic;
class UISystem;

/// A clickable element. A click is a press and a release of the pointer on the same active,
/// enabled, interactable button; the press goes to the button of the topmost raycast-target
/// graphic under the pointer (the graphic's own object or its nearest ancestor with an
/// active button), and nothing lower sees it.
class UIButton final : public Component {
    PLATFORM_OBJECT(UIButton, Component)

    /// Runs on a click, in the Update phase of the frame whose input held the release: the
    /// data entries, then the code listeners (AddListener).
    WiredEvent onClick;
    /// Graphic tinted by the button's state; none: the first graphic on the same object.
    Ref<UIGraphic> targetGraphic;
    /// Tint of the target graphic when idle.
    Color normalColor = Color::White();
    /// Tint of the target graphic while pressed.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// Tint of the target graphic while not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Whether the pointer (and Click) can click this button.
    bool Interactable() const { return interactable_; }
    /// A non-interactable button still blocks the pointer but never clicks; turning it off
    /// cancels a press in progress.
    void Interactable(bool value);
    /// True between a press on this button and its release (or cancellation).
    bool IsPressed() const { return pressed_; }
    /// Runs onClick now, as a click does, when the button is active, enabled and interactable.
    /// Returns whether it ran. Listener exceptions are logged, never passed on.
    bool Click();
    /// targetGraphic, or the first graphic on the same object; null when there is none.
    UIGraphic* TargetGraphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    void SetPressed(bool value);
    void ApplyTint();

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace platform
