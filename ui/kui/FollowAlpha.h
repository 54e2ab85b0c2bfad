#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UIGraphic;
}

namespace KUI {

/// Keeps the graphics on this object at the alpha of `source`, scaled by `scale`, after each
/// frame's tweens: a caption or a badge fades in and out with the label it dresses.
class FollowAlpha : public platform::Component {
    PLATFORM_OBJECT(FollowAlpha, platform::Component)

    platform::Ref<platform::UIGraphic> source;
    /// The followers' alpha at a fully opaque source.
    float scale = 1.0f;

protected:
    void OnStart() override { Apply(); }
    void OnLateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace KUI
