/*
 * Creates the level-lost screen from one of two templates and passes the colour to its manager.
 */
#include "ui/kui/LevelLost.h"

#include "ui/kui/LevelLostManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

LevelLost::LevelLost(COLOR color, platform::Transform& parent) {
    // Must come first, or NONE would get the ordinary template.
    if (color == COLOR::NONE) return;
    const char* path = color == COLOR::TRANSPARENT ? "KUI/LevelLost/LevelLostTransparent"
                                                   : "KUI/LevelLost/LevelLost";
    if (auto* screen = detail::InstantiateScreen<LevelLostManager>(path, parent))
        screen->SetSettings(color);
}

}  // namespace KUI
