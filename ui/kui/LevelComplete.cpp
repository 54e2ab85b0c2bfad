/*
 * Picks one of two level-complete templates by colour, instantiates it and hands the settings to
 * its manager.
 */
#include "ui/kui/LevelComplete.h"

#include "ui/kui/LevelCompleteManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

LevelComplete::LevelComplete(COLOR color, COINS coins, STARS stars, platform::Transform& parent) {
    const char* path = color == COLOR::TRANSPARENT ? "KUI/LevelCompleted/LevelCompletedNoPanel"
                                                   : "KUI/LevelCompleted/LevelCompleted";
    // A null result skips the settings; the constructor reports nothing itself.
    if (auto* screen = detail::InstantiateScreen<LevelCompleteManager>(path, parent))
        screen->SetSettings(coins, color, stars);
}

}  // namespace KUI
