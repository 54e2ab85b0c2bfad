#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class TextLabel;
class UIImage;
}  // namespace platform

/// A button that hides and shows whole groups of UI objects (clean screenshots), turning
/// itself see-through while they are hidden; it never hides itself.
class ToggleHideUI : public platform::Component {
    PLATFORM_OBJECT(ToggleHideUI, platform::Component)

    /// The groups to hide and show.
    std::vector<platform::Ref<platform::SceneObject>> images;
    /// True: the groups are shown.
    bool state = true;

    /// Flips the state and applies it to every group and to the button's own look.
    void Toggle();

protected:
    void OnStart() override;

private:
    void _Toggle(platform::SceneObject& item);

    platform::Ref<platform::UIImage> img;
    platform::Ref<platform::TextLabel> txt;
};
