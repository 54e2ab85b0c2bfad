#pragma once

#include "platform/core/Ref.h"
#include "ui/kui/KUISettings.h"

namespace platform {
class SceneObject;
}

namespace KUI {

/// The screen factory: builds the overlay root "KUI" (kept across scene loads) and, under
/// it, one screen per enabled setting, each subscribed to the hub before the next is made.
/// Does nothing afterwards; the screens are reached through the hub only.
class KUIManager {
public:
    explicit KUIManager(platform::Ref<KUISettings> settings);

    /// The asset the overlay was built from.
    const platform::Ref<KUISettings>& Settings() const { return settings; }
    /// The overlay root; none once destroyed (for instance by the single-instance rule of
    /// PreserveInScenes).
    const platform::Ref<platform::SceneObject>& Root() const { return root_; }

private:
    platform::Ref<KUISettings> settings;
    platform::Ref<platform::SceneObject> root_;
};

}  // namespace KUI
