/*
 * Loads KUISettings assets from JSON files in a temporary folder and checks how enum names,
 * numbers and absent fields end up in the loaded object. The folder becomes the asset root before
 * the first load, since the paths passed to Load are relative to it and leave out the .json
 * ending. Three files cover a full set of fields, no fields, and one unknown name.
 */
#include <gtest/gtest.h>

#include "platform/data/Assets.h"
#include "platform/log/LogLine.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"
#include "ui/kui/KUISettings.h"

namespace {

using namespace KUI;

TEST(KUISettings, ReadsValueNamesAndKeepsZeroDefaults) {
    platform::testing::World world;
    platform::testing::TempFolder root;
    // Field values may be enumerator names or plain numbers: LevelLostColor is given as 5 and is
    // expected below as TRANSPARENT. LevelLabel_color uses the written name NULL, which loads as
    // the enumerator NONE. The type is accepted with its namespace, as here, and without it, as in
    // the next two files.
    root.Write("settings/Full.json", R"({"type": "KUI::KUISettings", "fields": {
        "tutorialType": "SLIDE_HORIZONTAL", "pauseColor": "GREY", "levelCompleteCoins": "NO",
        "levelCompleteColor": "TRANSPARENT", "levelCompleteStars": "NO", "LevelLostColor": 5,
        "CoinsColorContainer": "PINK", "ProgressBar_type": "DOTTED",
        "ProgressBar_colorBase": "BLUE", "ProgressBar_colorBar": "GREY",
        "ProgressBar_colorDotted": "PURPLE", "LevelLabel_color": "NULL",
        "Gratifications_color": "WHITE_ORANGE", "Gratifications_particlesON": "NO"}})");
    root.Write("settings/Empty.json", R"({"type": "KUISettings"})");
    root.Write("settings/Bad.json", R"({"type": "KUISettings", "fields": {"pauseColor": "GRAY"}})");
    platform::Assets::Root(root.Path());

    const KUISettings* s = platform::Assets::Load<KUISettings>("settings/Full");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tutorialType, Tutorial::TYPE::SLIDE_HORIZONTAL);
    EXPECT_EQ(s->pauseColor, Pause::MENU_COLOR::GREY);
    EXPECT_EQ(s->levelCompleteCoins, LevelComplete::COINS::NO);
    EXPECT_EQ(s->levelCompleteColor, LevelComplete::COLOR::TRANSPARENT);
    EXPECT_EQ(s->levelCompleteStars, LevelComplete::STARS::NO);
    EXPECT_EQ(s->LevelLostColor, LevelLost::COLOR::TRANSPARENT);
    EXPECT_EQ(s->CoinsColorContainer, Coins::COLOR_CONTAINER::PINK);
    EXPECT_EQ(s->ProgressBar_type, Progressbar::TYPE::DOTTED);
    EXPECT_EQ(s->ProgressBar_colorBase, Progressbar::COLOR_BASE::BLUE);
    EXPECT_EQ(s->ProgressBar_colorBar, Progressbar::COLOR_BAR::GREY);
    EXPECT_EQ(s->ProgressBar_colorDotted, Progressbar::COLOR_DOTTED::PURPLE);
    EXPECT_EQ(s->LevelLabel_color, KUILevel::COLOR_LEVEL::NONE);
    EXPECT_EQ(s->Gratifications_color, Gratifications::COLOR_GRATIFICATIONS::WHITE_ORANGE);
    EXPECT_EQ(s->Gratifications_particlesON, Gratifications::PARTICLES_GRATIFICATIONS::NO);

    // Zero is an ordinary choice where there is no NULL: blue, with coins and stars.
    const KUISettings* e = platform::Assets::Load<KUISettings>("settings/Empty");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tutorialType, Tutorial::TYPE::NONE);
    EXPECT_EQ(e->levelCompleteColor, LevelComplete::COLOR::BLUE);
    EXPECT_EQ(e->levelCompleteCoins, LevelComplete::COINS::YES);
    EXPECT_EQ(e->levelCompleteStars, LevelComplete::STARS::YES);
    EXPECT_EQ(e->CoinsColorContainer, Coins::COLOR_CONTAINER::BLUE);
    EXPECT_EQ(e->ProgressBar_colorBase, Progressbar::COLOR_BASE::GRAY);

    // GRAY belongs to other enumerations; the pause menu only knows GREY.
    world.Log().Clear();
    // One wrong name rejects the whole asset: Load returns null, not an object with that field
    // left at zero. The log was cleared first, so the count of one belongs to this load alone.
    EXPECT_EQ(platform::Assets::Load<KUISettings>("settings/Bad"), nullptr);
    ASSERT_EQ(world.Log().Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(platform::LogLevel::Error,
                                     "settings/Bad.json: /fields/pauseColor: unknown value"));
}

}  // namespace
