/*
 * Turns a button's state into a tint on its target graphic and runs onClick when a click is
 * allowed. State changes end in ApplyTint, which looks at enabled first, then interactable, then
 * pressed. UISystem drives SetPressed from the pointer and calls Click later, in its own Update.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/HookCaller.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Trace.h"
#include "platform/ui/UIGraphic.h"

namespace platform {

void UIButton::Interactable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Cleared before ApplyTint so no stale press shows when the button is turned on again;
    // UISystem drops its own reference at its next BeginFrame.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool UIButton::Click() {
    // Tested here as well as at the press, because a queued click runs later in the frame and the
    // button may have been switched off since.
    if (!IsActiveAndEnabled() || !interactable_) return false;
    Trace::Emit("ui", {{"event", "click"}, {"object", Owner().Name()}});
    HookCaller::Guard(*this, "onClick", [&] { onClick.Invoke(); });
    return true;
}

UIGraphic* UIButton::TargetGraphic() const {
    if (UIGraphic* g = targetGraphic.Get()) return g;
    return GetComponent<UIGraphic>();
}

void UIButton::SetPressed(bool value) {
    if (pressed_ == value) return;
    pressed_ = value;
    ApplyTint();
}

void UIButton::ApplyTint() {
    UIGraphic* g = TargetGraphic();
    if (!g) return;
    if (!IsActiveAndEnabled()) {
        g->Tint(Color::White());
    } else if (!interactable_) {
        g->Tint(disabledColor);
    } else {
        g->Tint(pressed_ ? pressedColor : normalColor);
    }
}

void UIButton::OnEnable() {
    ApplyTint();
}

void UIButton::OnDisable() {
    pressed_ = false;
    // White is the neutral multiplier, leaving the graphic's own colour unchanged.
    if (UIGraphic* g = TargetGraphic()) g->Tint(Color::White());
}

void UIButton::Reflect(Reflector<UIButton>& r) {
    r.Field("interactable", &UIButton::interactable_)
        .Field("onClick", &UIButton::onClick)
        .Field("targetGraphic", &UIButton::targetGraphic)
        .Field("normalColor", &UIButton::normalColor)
        .Field("pressedColor", &UIButton::pressedColor)
        .Field("disabledColor", &UIButton::disabledColor)
        .Method("Click", &UIButton::Click);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::UIButton)
