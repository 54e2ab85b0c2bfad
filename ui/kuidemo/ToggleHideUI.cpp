#include "ui/kuidemo/ToggleHideUI.h"

#include "platform/core/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIImage.h"

void ToggleHideUI::OnStart() {
    img = GetComponent<platform::UIImage>();
    txt = Owner().GetComponentInChildren<platform::TextLabel>(true);
}

void ToggleHideUI::Toggle() {
    state = !state;
    for (const auto& item : images) {
        // Empty entries are passed over, and so is an entry that is the button's own object.
        if (item && item.Get() != &Owner()) _Toggle(*item);
    }
    // The colour is replaced, not just its alpha: showing gives plain white here and black for the
    // label, whatever tint was set before.
    if (img) img->color = state ? platform::Color(1, 1, 1, 1) : platform::Color(0, 0, 0, 0);
    if (txt) txt->color = state ? platform::Color(0, 0, 0, 1) : platform::Color(0, 0, 0, 0);
}

void ToggleHideUI::_Toggle(platform::SceneObject& item) {
    // Every descendant gets the flag as well, so showing a group also activates children that had
    // been switched off individually.
    item.SetActive(state);
    for (size_t i = 0; i < item.ChildCount(); ++i)
        _Toggle(item.Child(i));
}

void ToggleHideUI::Reflect(platform::Reflector<ToggleHideUI>& r) {
    r.Field("images", &ToggleHideUI::images, "the groups to hide and show")
        .Field("state", &ToggleHideUI::state, "true: the groups are shown")
        .Method("Toggle", &ToggleHideUI::Toggle);
}

PLATFORM_REGISTER_TYPE(ToggleHideUI)
