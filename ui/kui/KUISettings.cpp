/*
 * Gives the settings asset and the kit's enumerations their names in text, so that screens can be
 * chosen in data rather than in code. Reflect ties each field to a name and a description, and the
 * registrations at the end tie names to enumerator values; a setting needs both, one to find the
 * field and one to read the choice written for it. No choice is acted on here: KUIManager receives
 * the asset, and KUIPrefabManager looks at the stars setting again each time a level is completed.
 */
#include "ui/kui/KUISettings.h"

#include "platform/core/TypeBuilder.h"

namespace KUI {

// A field added to the class needs an entry here too, or it stays unknown to reflection and keeps
// its default from the header. The registered names mix two styles, such as pauseColor beside
// LevelLostColor, so copy them letter by letter into data. Renaming one of the strings cuts off
// assets written with the old name, even if the C++ member stays the same.
void KUISettings::Reflect(platform::Reflector<KUISettings>& r) {
    // Some fields can leave their screen out and others only vary it: pauseColor and
    // LevelLostColor accept NULL, while levelCompleteColor has no such value because that screen
    // always exists. Other fields matter only beside a second one: the base and bar colours belong
    // to a ROUNDED or SQUARED progress bar, the dotted colour to DOTTED. The stars setting works
    // in two places: with NO, LevelCompleteManager::SetSettings does not turn starsON on, and
    // KUIPrefabManager::ShowLevelCompleted(3) sends 0 instead of 3.
    r.Field("tutorialType", &KUISettings::tutorialType,
            "which tutorial hint the lobby shows (NULL: none)")
        .Field("pauseColor", &KUISettings::pauseColor,
               "colour of the pause menu (NULL: no pause menu)")
        .Field("levelCompleteCoins", &KUISettings::levelCompleteCoins,
               "whether the complete screen credits a coin reward, and the coins counter exists")
        .Field("levelCompleteColor", &KUISettings::levelCompleteColor,
               "colour of the level complete screen")
        .Field("levelCompleteStars", &KUISettings::levelCompleteStars,
               "whether the complete screen shows stars")
        .Field("LevelLostColor", &KUISettings::LevelLostColor,
               "colour of the level lost screen (NULL: no screen)")
        .Field("CoinsColorContainer", &KUISettings::CoinsColorContainer,
               "colour of the coins label's frame")
        .Field(
            "ProgressBar_type", &KUISettings::ProgressBar_type,
            "which progress bar the lobby shows: ROUNDED or SQUARED bar, DOTTED, or NULL for none")
        .Field("ProgressBar_colorBase", &KUISettings::ProgressBar_colorBase,
               "colour of the progress bar's frame")
        .Field("ProgressBar_colorBar", &KUISettings::ProgressBar_colorBar,
               "colour of the progress bar's fill")
        .Field("ProgressBar_colorDotted", &KUISettings::ProgressBar_colorDotted,
               "colour of the dotted progress bar")
        .Field("LevelLabel_color", &KUISettings::LevelLabel_color,
               "colour of the level label (NULL: no label)")
        .Field("Gratifications_color", &KUISettings::Gratifications_color,
               "colour of the praise messages (NULL: no messages)")
        .Field("Gratifications_particlesON", &KUISettings::Gratifications_particlesON,
               "whether praise messages play their particles");
}

}  // namespace KUI

// This and the enumerations below are registered outside namespace KUI, hence the qualified names.
// Data says NULL where the code says NONE, since NULL is a standard macro and cannot serve as an
// enumerator. GREY and GRAY are not interchangeable: the pause menu knows only GREY, the
// level-complete screen only GRAY. Numbers differ as well: BLUE is 0 in LevelComplete::COLOR but 1
// in LevelLost::COLOR, where 0 means no screen, so a raw number must not be carried from one
// setting to another.
PLATFORM_REGISTER_TYPE(KUI::KUISettings)

// The kit's enumerations are named here once, for data files and traces alike.
PLATFORM_REGISTER_ENUM(KUI::Tutorial::TYPE, {"NULL", KUI::Tutorial::TYPE::NONE},
                       {"MOVE", KUI::Tutorial::TYPE::MOVE}, {"TAP", KUI::Tutorial::TYPE::TAP},
                       {"SLIDE_HORIZONTAL", KUI::Tutorial::TYPE::SLIDE_HORIZONTAL},
                       {"SLIDE_VERTICAL", KUI::Tutorial::TYPE::SLIDE_VERTICAL},
                       {"HOLD_RELEASE", KUI::Tutorial::TYPE::HOLD_RELEASE},
                       {"SWIPE", KUI::Tutorial::TYPE::SWIPE})
PLATFORM_REGISTER_ENUM(KUI::Pause::MENU_COLOR, {"NULL", KUI::Pause::MENU_COLOR::NONE},
                       {"BLUE", KUI::Pause::MENU_COLOR::BLUE},
                       {"GREEN", KUI::Pause::MENU_COLOR::GREEN},
                       {"GREY", KUI::Pause::MENU_COLOR::GREY},
                       {"PINK", KUI::Pause::MENU_COLOR::PINK})
PLATFORM_REGISTER_ENUM(KUI::LevelComplete::COLOR, {"BLUE", KUI::LevelComplete::COLOR::BLUE},
                       {"GREEN", KUI::LevelComplete::COLOR::GREEN},
                       {"PINK", KUI::LevelComplete::COLOR::PINK},
                       {"GRAY", KUI::LevelComplete::COLOR::GRAY},
                       {"TRANSPARENT", KUI::LevelComplete::COLOR::TRANSPARENT})
PLATFORM_REGISTER_ENUM(KUI::LevelComplete::COINS, {"YES", KUI::LevelComplete::COINS::YES},
                       {"NO", KUI::LevelComplete::COINS::NO})
PLATFORM_REGISTER_ENUM(KUI::LevelComplete::STARS, {"YES", KUI::LevelComplete::STARS::YES},
                       {"NO", KUI::LevelComplete::STARS::NO})
PLATFORM_REGISTER_ENUM(KUI::LevelLost::COLOR, {"NULL", KUI::LevelLost::COLOR::NONE},
                       {"BLUE", KUI::LevelLost::COLOR::BLUE},
                       {"ORANGE", KUI::LevelLost::COLOR::ORANGE},
                       {"PINK", KUI::LevelLost::COLOR::PINK}, {"GRAY", KUI::LevelLost::COLOR::GRAY},
                       {"TRANSPARENT", KUI::LevelLost::COLOR::TRANSPARENT})
PLATFORM_REGISTER_ENUM(KUI::Coins::COLOR_CONTAINER, {"BLUE", KUI::Coins::COLOR_CONTAINER::BLUE},
                       {"GREEN", KUI::Coins::COLOR_CONTAINER::GREEN},
                       {"GREY", KUI::Coins::COLOR_CONTAINER::GREY},
                       {"PINK", KUI::Coins::COLOR_CONTAINER::PINK})
PLATFORM_REGISTER_ENUM(KUI::Progressbar::TYPE, {"NULL", KUI::Progressbar::TYPE::NONE},
                       {"ROUNDED", KUI::Progressbar::TYPE::ROUNDED},
                       {"SQUARED", KUI::Progressbar::TYPE::SQUARED},
                       {"DOTTED", KUI::Progressbar::TYPE::DOTTED})
PLATFORM_REGISTER_ENUM(KUI::Progressbar::COLOR_BASE, {"GRAY", KUI::Progressbar::COLOR_BASE::GRAY},
                       {"BLUE", KUI::Progressbar::COLOR_BASE::BLUE})
PLATFORM_REGISTER_ENUM(KUI::Progressbar::COLOR_BAR, {"BLUE", KUI::Progressbar::COLOR_BAR::BLUE},
                       {"GREEN", KUI::Progressbar::COLOR_BAR::GREEN},
                       {"GREY", KUI::Progressbar::COLOR_BAR::GREY},
                       {"PINK", KUI::Progressbar::COLOR_BAR::PINK})
PLATFORM_REGISTER_ENUM(KUI::Progressbar::COLOR_DOTTED,
                       {"BLUE", KUI::Progressbar::COLOR_DOTTED::BLUE},
                       {"GREY", KUI::Progressbar::COLOR_DOTTED::GREY},
                       {"PINK", KUI::Progressbar::COLOR_DOTTED::PINK},
                       {"PURPLE", KUI::Progressbar::COLOR_DOTTED::PURPLE})
PLATFORM_REGISTER_ENUM(KUI::KUILevel::COLOR_LEVEL, {"NULL", KUI::KUILevel::COLOR_LEVEL::NONE},
                       {"WHITE", KUI::KUILevel::COLOR_LEVEL::WHITE},
                       {"BLUE", KUI::KUILevel::COLOR_LEVEL::BLUE},
                       {"GREEN", KUI::KUILevel::COLOR_LEVEL::GREEN},
                       {"PINK", KUI::KUILevel::COLOR_LEVEL::PINK},
                       {"GREY", KUI::KUILevel::COLOR_LEVEL::GREY},
                       {"PURPLE", KUI::KUILevel::COLOR_LEVEL::PURPLE})
PLATFORM_REGISTER_ENUM(KUI::Gratifications::COLOR_GRATIFICATIONS,
                       {"NULL", KUI::Gratifications::COLOR_GRATIFICATIONS::NONE},
                       {"WHITE_BLUE", KUI::Gratifications::COLOR_GRATIFICATIONS::WHITE_BLUE},
                       {"WHITE_ORANGE", KUI::Gratifications::COLOR_GRATIFICATIONS::WHITE_ORANGE},
                       {"YELLOW", KUI::Gratifications::COLOR_GRATIFICATIONS::YELLOW})
PLATFORM_REGISTER_ENUM(KUI::Gratifications::PARTICLES_GRATIFICATIONS,
                       {"YES", KUI::Gratifications::PARTICLES_GRATIFICATIONS::YES},
                       {"NO", KUI::Gratifications::PARTICLES_GRATIFICATIONS::NO})
