#include <gtest/gtest.h>

#include <string>

#include "platform/data/Assets.h"
#include "platform/log/Trace.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "platform/ui/UIButton.h"
#include "services/haptics/VibrationEvents.h"
#include "support/SourceDir.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/PauseManager.h"

// The haptics manager of the start-up scene carries over into the levels: the pause menu's
// vibration switch reaches it there, and its gate decides every impact.
namespace {

TEST(HapticsInALevel, ThePauseMenusSwitchReachesTheManagerAndItsGateDecides) {
    platform::testing::World world;
    platform::Assets::Root(crewtest::SourceDir() + "/assets");
    std::string trace;
    platform::Trace::SetSink([&](std::string_view line) { trace.append(line).append("\n"); });

    ASSERT_NE(platform::SceneManager::Get().LoadScene("Start"), nullptr);
    for (int i = 0; i < 120 && platform::SceneManager::Get().ActiveScene().Name() != "Level01"; ++i)
        world.Step();
    ASSERT_EQ(platform::SceneManager::Get().ActiveScene().Name(), "Level01");
    world.Step(2);

    // The pause menu's own handler and the manager's.
    EXPECT_EQ(KUI::KUIActions::ClickVibrationAction.Count(), 2u);
    VibrationEvents::Soft();
    EXPECT_NE(trace.find(R"("kind":"haptic","gate":"pass","event":"Soft")"), std::string::npos)
        << trace;

    auto* pause = world.GetEngine().FindFirst<KUI::PauseManager>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->buttonPause->Click());  // unfolds the menu
    world.StepSeconds(1.0);
    ASSERT_TRUE(pause->buttonVibration->Click());
    trace.clear();
    VibrationEvents::Soft();
    EXPECT_NE(trace.find(R"("kind":"haptic","gate":"off","event":"Soft")"), std::string::npos)
        << trace;
    platform::Trace::SetSink(nullptr);
}

}  // namespace
