/*
 * Builds the KUI screens from small sets of settings fields and checks the results on the live
 * objects. A KuiRig sets up an engine with a facade and its settings; the tests then look up
 * screens by component type, drive them through the facade or the static action hub, and read back
 * their state. Because the hub is shared by the whole process, a rig has to be destroyed before
 * the next one is counted, and several tests check that teardown empties it. The later tests cover
 * star handling, the automatic lobby and survival across scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KuiRig.h"
#include "platform/anim/Animator.h"
#include "platform/log/LogLine.h"
#include "platform/storage/Store.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/CoinsManager.h"
#include "ui/kui/DotProgressbarManager.h"
#include "ui/kui/GratificationsManger.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUILevelManager.h"
#include "ui/kui/LevelCompleteManager.h"
#include "ui/kui/LevelLostManager.h"
#include "ui/kui/PauseManager.h"
#include "ui/kui/ProgressbarManager.h"
#include "ui/kui/TutorialManager.h"

namespace {

using kuitest::Everything;
using kuitest::Fields;
using kuitest::KuiRig;
using kuitest::With;
using Names = std::vector<std::string>;

// One settings asset and the screens it should yield; the names are compared as an ordered list,
// so a wrong creation order fails as well as a missing screen.
struct KitRow {
    const char* what;
    Fields fields;
    Names screens;  // under "KUI", in creation order
};

// Which screens exist under "KUI" for a settings asset, and that building them logs nothing
// (every template is there, with its screen component and long enough picture arrays).
TEST(KUIManager, CreatesExactlyTheChosenScreensInOrder) {
    // Coins are on when the field is absent, as the row with no fields shows, so the baseline has
    // to switch them off by name to leave just the level complete screen.
    const Fields none = {{"levelCompleteCoins", "NO"}};
    const KitRow rows[] = {
        {"all NULL, coins NO", none, {"LevelCompleted"}},
        {"zero values: level complete and coins", {}, {"LevelCompleted", "Coins"}},
        {"everything on",
         Everything(),
         {"TutorialSlideHorizontal", "PauseMenuBlue", "LevelCompleted", "LevelLost", "Coins",
          "ProgressbarRounded", "KUILevel", "Gratifications"}},
        {"transparent variants, coins NO",
         With(none, {{"levelCompleteColor", "TRANSPARENT"}, {"LevelLostColor", "TRANSPARENT"}}),
         {"LevelCompletedNoPanel", "LevelLostTransparent"}},
        {"dotted bar",
         With(none, {{"ProgressBar_type", "DOTTED"}}),
         {"LevelCompleted", "DotProgressbar"}},
        {"squared bar",
         With(none, {{"ProgressBar_type", "SQUARED"}}),
         {"LevelCompleted", "ProgressbarSquared"}},
        {"tutorial MOVE",
         With(none, {{"tutorialType", "MOVE"}}),
         {"TutorialMove", "LevelCompleted"}},
        {"tutorial TAP", With(none, {{"tutorialType", "TAP"}}), {"TutorialTap", "LevelCompleted"}},
        {"tutorial SLIDE_VERTICAL",
         With(none, {{"tutorialType", "SLIDE_VERTICAL"}}),
         {"TutorialSlideVertical", "LevelCompleted"}},
        {"tutorial HOLD_RELEASE",
         With(none, {{"tutorialType", "HOLD_RELEASE"}}),
         {"TutorialHoldAndRelease", "LevelCompleted"}},
        {"tutorial SWIPE",
         With(none, {{"tutorialType", "SWIPE"}}),
         {"TutorialSwipe", "LevelCompleted"}},
        {"pause GREEN",
         With(none, {{"pauseColor", "GREEN"}}),
         {"PauseMenuGreen", "LevelCompleted"}},
        {"pause GREY", With(none, {{"pauseColor", "GREY"}}), {"PauseMenuGrey", "LevelCompleted"}},
        {"pause PINK", With(none, {{"pauseColor", "PINK"}}), {"PauseMenuPink", "LevelCompleted"}},
        {"level lost BLUE",
         With(none, {{"LevelLostColor", "BLUE"}}),
         {"LevelCompleted", "LevelLost"}},
        {"level lost PINK",
         With(none, {{"LevelLostColor", "PINK"}}),
         {"LevelCompleted", "LevelLost"}},
        {"level lost GRAY",
         With(none, {{"LevelLostColor", "GRAY"}}),
         {"LevelCompleted", "LevelLost"}},
        {"label only",
         With(none, {{"LevelLabel_color", "PURPLE"}}),
         {"LevelCompleted", "KUILevel"}},
        {"praise only",
         With(none, {{"Gratifications_color", "WHITE_BLUE"}}),
         {"LevelCompleted", "Gratifications"}},
    };
    for (const KitRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Built anew for each row and destroyed at the end of the iteration, so the handlers of
        // one row cannot satisfy the listener checks of the next.
        KuiRig rig(row.fields);
        ASSERT_TRUE(rig.loaded);
        EXPECT_EQ(rig.Screens(), row.screens);
        EXPECT_EQ(rig.world.Log().Lines().size(), 0u)
            << (rig.world.Log().Lines().empty() ? "" : rig.world.Log().Lines()[0].text);
        // Every screen's handlers are in place as soon as the factory is done.
        EXPECT_EQ(KUI::KUIActions::ShowLevelCompleteAction.HasListeners(), true);
        EXPECT_EQ(KUI::KUIActions::TutorialShowAction.HasListeners(),
                  row.fields.count("tutorialType") > 0);
        // An absent field counts as YES, matching the default: the row with no fields expects a
        // listener, and the rows based on "none" expect no listener.
        EXPECT_EQ(KUI::KUIActions::AddCoinsAction.HasListeners(),
                  !row.fields.count("levelCompleteCoins") ||
                      row.fields.at("levelCompleteCoins") == "YES");
    }
    // The last row's rig died with the loop body, so a listener found here would be one that
    // teardown left behind.
    EXPECT_FALSE(KUI::KUIActions::ShowLevelCompleteAction.HasListeners())
        << "a torn-down engine leaves the hub empty";
}

// Bad data: missing templates are named with their paths and nothing else breaks; another
// scene-persistent object already alive takes the new root and all its screens with it.
TEST(KUIManager, MissingTemplatesAndAnEarlierPersistentObject) {
    {
        // The settings ask for the full set of screens but the rig provides no templates, so
        // creation fails for each while the scene itself still loads.
        KuiRig rig(Everything(), true, {}, "", /*templates=*/false);
        ASSERT_TRUE(rig.loaded);
        EXPECT_TRUE(rig.Screens().empty());
        for (const char* path : {"resources/KUI/Tutorials/TutorialSlideHorizontal.json",
                                 "resources/KUI/Pause/PauseMenuBlue.json",
                                 "resources/KUI/LevelCompleted/LevelCompleted.json",
                                 "resources/KUI/Gratifications/Gratifications.json"}) {
            // A sample of the paths is enough here: four of the eight screens that these settings
            // request, each of which must be named in an error line.
            EXPECT_TRUE(rig.world.Log().Contains(platform::LogLevel::Error, path)) << path;
        }
        rig.Kit().ShowLevelCompleted(1);  // no listener: nothing happens
    }
    {
        // The extra object is spliced into the scene as JSON text; its trailing comma lets another
        // object follow it in the list.
        KuiRig rig(Everything(), true, {},
                   R"({"name": "Kept", "components": [{"type": "PreserveInScenes"}]},)");
        ASSERT_TRUE(rig.loaded);
        rig.world.Step();
        // With the kept object already alive, the kit's root is gone after one step, and the two
        // hub checks below show that its screens went too and took their handlers with them.
        EXPECT_EQ(rig.Root(), nullptr);
        EXPECT_FALSE(KUI::KUIActions::ShowLevelCompleteAction.HasListeners());
        EXPECT_FALSE(KUI::KUIActions::TutorialShowAction.HasListeners());
    }
}

// Every screen's handlers on the hub, counted per callback; a torn-down kit leaves none.
TEST(KUIManager, ScreensSubscribeTheirHandlersAndTeardownLeavesTheHubEmpty) {
    using A = KUI::KUIActions;
    // Returns the listener counts in a fixed order of 27 actions. The expected rows below are
    // matched by position, so an action added or moved here needs the same change in both rows and
    // in the zero vector at the end.
    auto counts = [] {
        return std::vector<size_t>{
            A::TutorialShowAction.Count(),      A::TutorialHideAction.Count(),
            A::ShowPauseAction.Count(),         A::PauseOpenAction.Count(),
            A::PauseCloseAction.Count(),        A::ClickVibrationAction.Count(),
            A::ClickRestartAction.Count(),      A::ShowLevelCompleteAction.Count(),
            A::HideLevelCompleteAction.Count(), A::ShowLevelLostAction.Count(),
            A::HideLevelLostAction.Count(),     A::ShowCoinsLabelAction.Count(),
            A::AddCoinsAction.Count(),          A::RemoveCoinsAction.Count(),
            A::HideCoinsLabelAction.Count(),    A::ShowProgressBarAction.Count(),
            A::HideProgressBarAction.Count(),   A::ResetProgressBarAction.Count(),
            A::AddPointsAction.Count(),         A::ShowLevelLabelAction.Count(),
            A::HideLevelLabelAction.Count(),    A::UpgradeLevelLabelAction.Count(),
            A::ResetLevelLabelAction.Count(),   A::ShowGratification.Count(),
            A::ShowGratificationsCicle.Count(), A::ShowRandomGratification.Count(),
            A::ResetGratificationCicle.Count()};
    };
    // The counter takes credited coins twice: its balance and the flight of the reward.
    const std::pair<const char*, std::vector<size_t>> rows[] = {
        {"ROUNDED",
         {2, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"DOTTED",
         {2, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    // The two rows differ in one place, index 17, which is ResetProgressBarAction: the dotted bar
    // has one more handler on it than the rounded one, 2 against 1.
    for (const auto& [bar, expected] : rows) {
        SCOPED_TRACE(bar);
        {
            KuiRig rig(With(Everything(), {{"ProgressBar_type", bar}}));
            rig.world.Step();
            EXPECT_EQ(counts(), expected);
        }
        // The inner block has ended, so the rig is already destroyed and each of the 27 counts
        // must be back to zero.
        EXPECT_EQ(counts(), std::vector<size_t>(27, 0));
    }
}

// Expected indices into the popup, star base and button arrays of the level complete screen. The
// three are independent: PINK takes popup 3, star base 2 and button 1.
struct CompletePicturesRow {
    const char* color;
    size_t popup, starsBase, button;
};

// The pictures each colour variant selects (indices of the arrays, as the template holds them).
TEST(KUIManager, ColourSettingsSelectTheirPictures) {
    // TRANSPARENT expects the same indices as BLUE, although it is built from a different
    // template, LevelCompletedNoPanel.
    const CompletePicturesRow complete[] = {
        {"BLUE", 0, 2, 4}, {"GREEN", 1, 0, 4},       {"PINK", 3, 2, 1},
        {"GRAY", 2, 1, 4}, {"TRANSPARENT", 0, 2, 4},
    };
    for (const CompletePicturesRow& row : complete) {
        SCOPED_TRACE(row.color);
        KuiRig rig(Fields{{"levelCompleteColor", row.color}});
        auto* lc = rig.Screen<KUI::LevelCompleteManager>();
        ASSERT_NE(lc, nullptr);
        // These size checks guard the indexing further down. The largest indices in the table are
        // 3, 2 and 4, so the arrays need at least 4, 3 and 5 entries; ASSERT stops the test before
        // an out-of-range read.
        ASSERT_GE(lc->popupBackgrounds.size(), 4u);
        ASSERT_GE(lc->starsBaseSprites.size(), 3u);
        ASSERT_GE(lc->buttonSprites.size(), 5u);
        ASSERT_GE(lc->titleTexts.size(), 3u);
        ASSERT_GE(lc->emoticons.size(), 3u);
        // Comparing with the array element rather than a file name keeps the check on the
        // selection itself, whichever pictures the template holds.
        EXPECT_EQ(lc->popUpImage->sprite, lc->popupBackgrounds[row.popup]);
        EXPECT_EQ(lc->starsBaseImage->sprite, lc->starsBaseSprites[row.starsBase]);
        EXPECT_EQ(lc->ButtonContinue->GetComponent<platform::UIImage>()->sprite,
                  lc->buttonSprites[row.button]);
        // Neither coins nor stars are mentioned in the fields, so these two lines check that both
        // default to on.
        EXPECT_TRUE(lc->coinsON);
        EXPECT_TRUE(lc->starsON);
        // The label is built from the reward the screen holds, not from a fixed text: a reward of
        // 50 would have to read "+50".
        EXPECT_EQ(lc->coinsToEarnText->text,
                  std::string("+").append(std::to_string(lc->coinsRewardAtLevelCompletes)));
    }

    // Two buttons cover the five colours: index 1 for ORANGE and PINK, index 4 for the rest.
    const std::pair<const char*, size_t> lost[] = {
        {"BLUE", 4}, {"ORANGE", 1}, {"PINK", 1}, {"GRAY", 4}, {"TRANSPARENT", 4}};
    for (const auto& [color, button] : lost) {
        SCOPED_TRACE(color);
        KuiRig rig(Fields{{"LevelLostColor", color}});
        auto* ll = rig.Screen<KUI::LevelLostManager>();
        ASSERT_NE(ll, nullptr);
        EXPECT_EQ(ll->ButtonContinue->GetComponent<platform::UIImage>()->sprite,
                  ll->buttonSprites[button]);
    }

    {
        // One rig covers several screens because each one reads its own fields, so their colours
        // can be set side by side.
        KuiRig rig(Fields{{"CoinsColorContainer", "PINK"},
                          {"ProgressBar_type", "SQUARED"},
                          {"ProgressBar_colorBase", "BLUE"},
                          {"ProgressBar_colorBar", "PINK"},
                          {"LevelLabel_color", "GREEN"},
                          {"Gratifications_color", "WHITE_ORANGE"},
                          {"Gratifications_particlesON", "NO"}});
        auto* coins = rig.Screen<KUI::CoinsManager>();
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->containerImage->sprite, coins->containerSprites[3]);
        auto* bar = rig.Screen<KUI::ProgressbarManager>();
        ASSERT_NE(bar, nullptr);
        // Indices belong to their own array and do not carry over: BLUE is 1 among the bar's
        // containers but 0 among the level complete popups.
        EXPECT_EQ(bar->progressContainerImage->sprite, bar->containersSprites[1]);
        EXPECT_EQ(bar->progressImageFill->sprite, bar->fillbarSprites[3]);
        auto* label = rig.Screen<KUI::KUILevelManager>();
        ASSERT_NE(label, nullptr);
        platform::Color green = label->colorsText[2];
        // The expected colour keeps the chosen red, green and blue and clears the alpha, so the
        // comparison proves both that GREEN was picked and that the label starts hidden.
        green.a = 0.0f;
        EXPECT_EQ(label->textLevel->color, green) << "invisible until the first Show";
        auto* praise = rig.Screen<KUI::GratificationsManger>();
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(praise->gratificationsResourcesToUse.color,
                  KUI::Gratifications::COLOR_GRATIFICATIONS::WHITE_ORANGE);
        // The colour setting selects a whole set of pictures; two of its images are compared to
        // show that the set reached the objects on screen.
        EXPECT_EQ(praise->greatGO->sprite, praise->gratificationsResourcesToUse.great);
        EXPECT_EQ(praise->bravoGO->sprite, praise->gratificationsResourcesToUse.bravo);
        EXPECT_FALSE(praise->ParticlesON());
    }

    // The dotted bar is a different component from the rounded and squared ones and has its own
    // colour field, so it needs a separate rig.
    KuiRig dotted(Fields{{"ProgressBar_type", "DOTTED"}, {"ProgressBar_colorDotted", "PURPLE"}});
    auto* dots = dotted.Screen<KUI::DotProgressbarManager>();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->progressContainerImage->sprite, dots->containersSprites[3]);
    EXPECT_EQ(dots->dots.size(), 5u);
}

TEST(KUIPrefabManager, StarsNoPassesZeroToEveryListener) {
    for (const char* stars : {"YES", "NO"}) {
        SCOPED_TRACE(stars);
        KuiRig rig(With(Everything(), {{"levelCompleteStars", stars}}));
        std::vector<int> got;
        // A local class cannot use the test's local variables directly, so the spy carries a
        // pointer to the list.
        struct Spy {
            std::vector<int>* got;
            void Stars(int n) { got->push_back(n); }
        } spy{&got};
        // The spy subscribes beside the screen's own handlers, so it sees the value that the hub
        // hands out, not what one screen makes of it.
        KUI::KUIActions::ShowLevelCompleteAction.Subscribe(&spy, &Spy::Stars);
        rig.Kit().ShowLevelCompleted(2);
        // The hub would otherwise keep a pointer to the spy after this iteration has destroyed it.
        KUI::KUIActions::ShowLevelCompleteAction.Unsubscribe(&spy, &Spy::Stars);
        // With stars set to NO the 2 passed in arrives as 0; with YES it arrives unchanged.
        // Comparing the whole list also proves that the spy was called exactly once.
        EXPECT_EQ(got, std::vector<int>{std::string(stars) == "NO" ? 0 : 2});
        auto* lc = rig.Screen<KUI::LevelCompleteManager>();
        if (std::string(stars) == "NO") {
            EXPECT_FALSE(lc->starsContainer->ActiveSelf());
        } else {
            // Two stars select the title at index 1.
            EXPECT_EQ(lc->TitleIndex(), 1);
        }
    }
}

TEST(KUIPrefabManager, ShowLobbyShowsTutorialBarPauseAndCoinsOrNothing) {
    {
        // No Show call and no step follow: the lobby must already be visible once the rig has been
        // built.
        KuiRig on(Everything(), /*autoShowLobby=*/true);
        ASSERT_TRUE(on.loaded);
        auto* tutorial = on.Screen<KUI::TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_TRUE(tutorial->IsShowing());
        EXPECT_TRUE(tutorial->tutorialContainer->ActiveSelf());
        EXPECT_TRUE(on.Screen<KUI::ProgressbarManager>()->container->ActiveSelf());
        EXPECT_EQ(on.Screen<KUI::ProgressbarManager>()->ScoreToReach(), 3);
        EXPECT_TRUE(on.Screen<KUI::PauseManager>()->animator->Owner().ActiveSelf());
        EXPECT_TRUE(on.Screen<KUI::CoinsManager>()->container->Owner().ActiveSelf());
    }

    // Nothing to show: every invocation finds no listener.
    KuiRig off(Fields{{"levelCompleteCoins", "NO"}}, /*autoShowLobby=*/true);
    ASSERT_TRUE(off.loaded);
    // Two frames give anything deferred a chance to run before the checks that nothing appeared
    // and nothing was logged.
    off.world.Step(2);
    EXPECT_EQ(off.Screens(), Names{"LevelCompleted"});
    // The level complete screen exists even with these minimal settings, but it is not part of the
    // lobby and so stays hidden.
    EXPECT_FALSE(off.Screen<KUI::LevelCompleteManager>()->container->ActiveSelf());
    EXPECT_EQ(off.world.Log().Lines().size(), 0u);
}

// The facade and its screens outlive scene loads; a second facade gives way to the first.
TEST(KUIPrefabManager, OneFacadeAndItsScreensSurviveSceneLoads) {
    KuiRig rig(Everything());
    KUI::KUIPrefabManager* first = KUI::KUIPrefabManager::Instance();
    ASSERT_NE(first, nullptr);
    // The balance of 7 and the opened pause menu are marks left on the live screens; freshly built
    // ones would not carry them after the load.
    rig.Kit().AddCoins(7);
    rig.Kit().ShowPause();
    rig.world.Step();
    KUI::KUIActions::PauseOpenAction.Invoke();

    // The second facade gets settings that would give a visibly different kit, with TutorialTap
    // and no coins screen, so the checks below can tell whose settings won.
    rig.root.Write("settings/Other.json", R"({"type": "KUI::KUISettings", "fields": {
        "levelCompleteCoins": "NO", "tutorialType": "TAP"}})");
    rig.root.Write("scenes/Level.json", R"({"objects": [{"name": "Second Facade", "components": [
        {"type": "KUI::KUIPrefabManager", "fields": {"settings": "settings/Other"}}]}]})");
    ASSERT_NE(platform::SceneManager::Get().LoadScene("Level"), nullptr);
    rig.world.Step();

    EXPECT_EQ(KUI::KUIPrefabManager::Instance(), first);
    std::vector<platform::SceneObject*> roots;
    platform::SceneManager::Get().RootObjects(roots);
    // The first facade is still alive at this point, so an empty list also shows that persistent
    // objects are not counted among the scene's roots.
    EXPECT_TRUE(roots.empty()) << "the second facade destroyed its own object";
    // Eight is the full set that Everything() yields; a second kit built beside the first would
    // raise it, and a rebuilt one would follow the other settings.
    EXPECT_EQ(rig.Screens().size(), 8u);
    EXPECT_EQ(rig.Screen<KUI::CoinsManager>()->Balance(), 7);
    EXPECT_TRUE(rig.Screen<KUI::PauseManager>()->opened);
    // The tutorial still comes from the first settings, SLIDE_HORIZONTAL, and not from the TAP
    // that the loaded scene asked for.
    EXPECT_EQ(rig.Screen<KUI::TutorialManager>()->Owner().Name(), "TutorialSlideHorizontal(Clone)");
}

}  // namespace
