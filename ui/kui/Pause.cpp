/*
 * Maps the chosen colour to one of four pause-menu templates and instantiates it under the parent.
 */
#include "ui/kui/Pause.h"

#include "ui/kui/PauseManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

Pause::Pause(MENU_COLOR color, platform::Transform& parent) {
    // Stays null for NONE and for a value outside the enumeration, and the check at the end then
    // creates nothing.
    const char* path = nullptr;
    switch (color) {
        case MENU_COLOR::BLUE:
            path = "KUI/Pause/PauseMenuBlue";
            break;
        case MENU_COLOR::GREEN:
            path = "KUI/Pause/PauseMenuGreen";
            break;
        case MENU_COLOR::GREY:
            path = "KUI/Pause/PauseMenuGrey";
            break;
        case MENU_COLOR::PINK:
            path = "KUI/Pause/PauseMenuPink";
            break;
        case MENU_COLOR::NONE:
            break;
    }
    // The colour lives in the template: nothing to configure.
    if (path) detail::InstantiateScreen<PauseManager>(path, parent);
}

}  // namespace KUI
