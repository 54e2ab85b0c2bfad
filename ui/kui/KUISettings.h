#pragma once

#include "platform/core/Asset.h"
#include "ui/kui/Coins.h"
#include "ui/kui/Gratifications.h"
#include "ui/kui/KUILevel.h"
#include "ui/kui/LevelComplete.h"
#include "ui/kui/LevelLost.h"
#include "ui/kui/Pause.h"
#include "ui/kui/Progressbar.h"
#include "ui/kui/Tutorial.h"

namespace KUI {

/// Which screens of the kit exist and in which variant. An asset left at its zero values
/// still creates the level-complete screen (blue, coins and stars) and a blue coins counter.
class KUISettings : public platform::Asset {
    PLATFORM_OBJECT(KUISettings, platform::Asset)

    Tutorial::TYPE tutorialType = Tutorial::TYPE::NONE;
    Pause::MENU_COLOR pauseColor = Pause::MENU_COLOR::NONE;
    LevelComplete::COINS levelCompleteCoins = LevelComplete::COINS::YES;
    LevelComplete::COLOR levelCompleteColor = LevelComplete::COLOR::BLUE;
    LevelComplete::STARS levelCompleteStars = LevelComplete::STARS::YES;
    LevelLost::COLOR LevelLostColor = LevelLost::COLOR::NONE;
    Coins::COLOR_CONTAINER CoinsColorContainer = Coins::COLOR_CONTAINER::BLUE;
    Progressbar::TYPE ProgressBar_type = Progressbar::TYPE::NONE;
    Progressbar::COLOR_BASE ProgressBar_colorBase = Progressbar::COLOR_BASE::GRAY;
    Progressbar::COLOR_BAR ProgressBar_colorBar = Progressbar::COLOR_BAR::BLUE;
    Progressbar::COLOR_DOTTED ProgressBar_colorDotted = Progressbar::COLOR_DOTTED::BLUE;
    KUILevel::COLOR_LEVEL LevelLabel_color = KUILevel::COLOR_LEVEL::NONE;
    Gratifications::COLOR_GRATIFICATIONS Gratifications_color =
        Gratifications::COLOR_GRATIFICATIONS::NONE;
    Gratifications::PARTICLES_GRATIFICATIONS Gratifications_particlesON =
        Gratifications::PARTICLES_GRATIFICATIONS::YES;
};

}  // namespace KUI
