/*
 * Turns the coins setting into a screen: only YES instantiates the counter, which then gets its
 * frame colour.
 */
#include "ui/kui/Coins.h"

#include "ui/kui/CoinsManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

Coins::Coins(LevelComplete::COINS coins, COLOR_CONTAINER colorContainer,
             platform::Transform& parent) {
    if (coins != LevelComplete::COINS::YES) return;
    if (auto* screen = detail::InstantiateScreen<CoinsManager>("KUI/Coins/Coins", parent))
        screen->SetSettings(colorContainer);
}

}  // namespace KUI
