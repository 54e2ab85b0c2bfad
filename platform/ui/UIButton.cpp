/*
 * Keeps a button's interactable and pressed flags and shows them as a tint on one graphic. While
 * the button is on, the tint is recomputed from the flags after a change, so no transition has to
 * know the previous colour. A click runs the event through a guard and leaves the pressed flag
 * alone; pointer routing sets that flag separately.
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
    // Cleared before the tint is applied, and so a button turned on again starts from normalColor,
    // not pressedColor.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool UIButton::Click() {
    if (!IsActiveAndEnabled() || !interactable_) return false;
    Trace::Emit("ui", {{"event", "click"}, {"object", Owner().Name()}});
    HookCaller::Guard(
        *this, "onClick", [&] { onClick.Invoke(); }, false);
    // Reports that the click was accepted, even if a listener threw.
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
        // Reached when Interactable changes on a button that is off: the graphic keeps its own
        // colour.
        g->Tint(Color::White());
    } else if (!interactable_) {
        g->Tint(disabledColor);
    } else {
        g->Tint(pressed_ ? pressedColor : normalColor);
    }
}

void UIButton::OnEnable() {
    // Shows flag changes made while the button was off, which had left the graphic white.
    ApplyTint();
}

void UIButton::OnDisable() {
    pressed_ = false;
    // Set directly, so the reset does not depend on what IsActiveAndEnabled reports during this
    // hook.
    if (UIGraphic* g = TargetGraphic()) g->Tint(Color::White());
}

void UIButton::Reflect(Reflector<UIButton>& r) {
    r.Field("interactable", &UIButton::interactable_,
            "whether the pointer can click the button (it still blocks the pointer when off)")
        .Field("onClick", &UIButton::onClick,
               "runs on a click, in the Update phase of the frame whose input held the release: "
               "the data entries, then the code listeners (AddListener)")
        .Field("targetGraphic", &UIButton::targetGraphic,
               "graphic tinted by the button's state; none: the first graphic on the same object")
        .Field("normalColor", &UIButton::normalColor, "tint of the target graphic when idle")
        .Field("pressedColor", &UIButton::pressedColor, "tint of the target graphic while pressed")
        .Field("disabledColor", &UIButton::disabledColor,
               "tint of the target graphic while not interactable")
        .Method("Click", &UIButton::Click);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::UIButton)
