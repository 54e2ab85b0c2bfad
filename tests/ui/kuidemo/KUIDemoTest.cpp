/*
 * Loads the demo scene from a temporary project folder, clicks the panel's buttons and checks
 * which of them are active, what the key-value store holds and what the level label reads. Each
 * test builds its own Demo, which lays out the folder, loads the scene and runs one step before
 * the panel is touched. The bar type passed in decides whether the progress bar exists, while the
 * level label is configured in every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data/Assets.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUILevelManager.h"
#include "ui/kuidemo/KUIDemoManager.h"
#include "ui/kuidemo/ToggleHideUI.h"

namespace {

using KUIDemo::KUIDemoManager;

// The project's demo scene over the project's templates, with the settings given here.
struct Demo {
    // Declared before root, so it is built first and destroyed last.
    platform::testing::World world;
    platform::testing::TempFolder root;
    KUIDemoManager* panel = nullptr;

    explicit Demo(const std::string& progressBar) {
        const std::string assets = crewtest::SourceDir() + "/assets";
        for (const char* dir : {"resources", "anim", "meshes", "materials"}) {
            // With an error_code a failed link does not throw; setup carries on to the scene load,
            // whose result is checked.
            std::error_code ec;
            std::filesystem::create_directory_symlink(assets + "/" + dir, root.File(dir), ec);
        }
        // The copy below does not create parent directories, so this one must exist first.
        std::filesystem::create_directories(root.File("scenes"));
        std::filesystem::copy_file(assets + "/scenes/KUIDemo.json",
                                   root.File("scenes/KUIDemo.json"));
        root.Write("settings/KUIDemoSettings.json",
                   R"({"type": "KUI::KUISettings", "fields": {"ProgressBar_type": ")" +
                       progressBar + R"(", "LevelLabel_color": "WHITE"}})");
        // The root must point at the temporary folder before the load, so that the scene name
        // resolves to the copy made above.
        platform::Assets::Root(root.Path());
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failed load is
        // recorded and construction goes on.
        EXPECT_NE(platform::SceneManager::Get().LoadScene("KUIDemo"), nullptr)
            << platform::SceneManager::Get().LastError();
        world.Step();
        panel = KUIDemoManager::Instance();
    }
};

TEST(KUIDemoManager, SecondaryButtonsAppearOnlyForScreensThatExist) {
    for (const char* bar : {"ROUNDED", "NULL"}) {
        SCOPED_TRACE(bar);
        // Built inside the loop, so the second bar type starts from a new world and folder.
        Demo demo(bar);
        ASSERT_NE(demo.panel, nullptr);
        EXPECT_EQ(platform::Application::TargetFrameRate(), 60);
        EXPECT_EQ(platform::Application::VSyncCount(), 0);
        KUIDemoManager& p = *demo.panel;
        EXPECT_FALSE(p.BT_PB_add->Owner().ActiveSelf());
        EXPECT_FALSE(p.BT_Lev_add->Owner().ActiveSelf());
        // The click must succeed for both bar types; with "NULL" the button works but reveals
        // nothing.
        ASSERT_TRUE(p.BT_PB_show->Click());
        const bool exists = std::string(bar) == "ROUNDED";
        EXPECT_EQ(p.BT_PB_add->Owner().ActiveSelf(), exists);
        EXPECT_EQ(p.BT_PB_reset->Owner().ActiveSelf(), exists);
        EXPECT_EQ(p.BT_PB_hide->Owner().ActiveSelf(), exists);
        if (exists) {
            ASSERT_TRUE(p.BT_PB_hide->Click());
            EXPECT_FALSE(p.BT_PB_add->Owner().ActiveSelf());
        }
    }
}

TEST(KUIDemoManager, LevelPlusOneStoresTheNextNumberAndShowsIt) {
    Demo demo("NULL");
    KUIDemoManager& p = *demo.panel;
    ASSERT_TRUE(p.BT_Lev_show->Click());
    ASSERT_TRUE(p.BT_Lev_add->Owner().ActiveSelf());
    ASSERT_TRUE(p.BT_Lev_add->Click());
    // The fallback of -1 tells a missing key apart from a stored level.
    EXPECT_EQ(platform::Store::GetInt("KUILevel", -1), 2);
    auto* label = demo.world.GetEngine().FindFirst<KUI::KUILevelManager>();
    EXPECT_EQ(label->textLevel->text, "2");
}

TEST(ToggleHideUI, HidesAndShowsWholeGroupsButNeverItself) {
    Demo demo("NULL");
    auto* toggle = demo.world.GetEngine().FindFirst<ToggleHideUI>();
    ASSERT_NE(toggle, nullptr);
    KUIDemoManager& p = *demo.panel;
    p.BT_PB_add->Owner().SetActive(false);  // hidden before: switched on again with the rest
    toggle->Toggle();
    EXPECT_FALSE(toggle->state);
    EXPECT_FALSE(p.BT_TUTORIAL->Owner().ActiveInHierarchy());
    // The toggle has to stay active, or nothing would be left to click to bring the groups back.
    // It turns transparent instead, as the colour check shows.
    EXPECT_TRUE(toggle->Owner().ActiveInHierarchy());
    EXPECT_EQ(toggle->GetComponent<platform::UIImage>()->color, platform::Color(0, 0, 0, 0));
    toggle->Toggle();
    EXPECT_TRUE(p.BT_TUTORIAL->Owner().ActiveInHierarchy());
    EXPECT_TRUE(p.BT_PB_add->Owner().ActiveSelf());
    EXPECT_EQ(toggle->GetComponent<platform::UIImage>()->color, platform::Color(1, 1, 1, 1));
}

}  // namespace
