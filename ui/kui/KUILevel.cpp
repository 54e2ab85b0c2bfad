/*
 * Creates the level label under the given parent and colours it, or creates nothing when the
 * colour is NONE.
 */
#include "ui/kui/KUILevel.h"

#include "ui/kui/KUILevelManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

KUILevel::KUILevel(COLOR_LEVEL colorLevel, platform::Transform& parent) {
    if (colorLevel == COLOR_LEVEL::NONE) return;
    if (auto* screen = detail::InstantiateScreen<KUILevelManager>("KUI/KUILevel/KUILevel", parent))
        screen->SetSettings(colorLevel);
}

}  // namespace KUI
