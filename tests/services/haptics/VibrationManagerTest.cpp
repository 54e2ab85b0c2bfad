/*
 * Checks the path from a vibration event or a settings click through the vibration manager to the
 * haptics library. Tests raise the static events, then compare the library's counts of received
 * and played requests and the coloured log lines. The manager's own switch gates the impacts,
 * while the library has a separate switch that decides whether a received request is played. The
 * log lines depend on a static print flag, which a small guard turns on for the length of a test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/log/Trace.h"
#include "platform/sdk/Haptics.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "services/haptics/VibrationEvents.h"
#include "services/haptics/VibrationManager.h"
#include "services/log/PrintMachineHandler.h"
#include "ui/kui/KUIActions.h"

namespace {

using platform::Haptics;

// The flag is shared by the whole process, so it is reset in a destructor, which also runs when a
// failed ASSERT returns early.
struct PrintOn {
    PrintOn() { PrintMachineHandler::printON = true; }
    ~PrintOn() { PrintMachineHandler::printON = false; }
};

// Clears the log after copying it, so a further call returns just the lines written since this
// one.
std::vector<std::string> Texts(platform::testing::World& w) {
    std::vector<std::string> out;
    for (const auto& l : w.Log().Lines())
        out.push_back(l.text);
    w.Log().Clear();
    return out;
}

// The order matters: the expected log lines are listed in the same sequence.
void RaiseAll() {
    VibrationEvents::Soft();
    VibrationEvents::Medium();
    VibrationEvents::Heavy();
    VibrationEvents::LoopStart();
    VibrationEvents::LoopStop();
}

// An empty stored value means the key is not written at all, which differs from storing 0.
struct KeyRow {
    std::optional<int> stored;
    bool on;
};

TEST(VibrationManager, ReadsTheSwitchOnItsFirstFrameAndGatesImpactsOnly) {
    // A missing key counts as on, and of the stored values tried just 1 does; 2 shows that a
    // nonzero number is not enough.
    for (const KeyRow& row :
         {KeyRow{std::nullopt, true}, KeyRow{0, false}, KeyRow{2, false}, KeyRow{1, true}}) {
        PrintOn print;
        platform::testing::World world;
        if (row.stored) platform::Store::SetInt("vibrationIsON", *row.stored);
        VibrationManager& m = world.Add<VibrationManager>("Haptics");
        // Before its first frame the manager has read nothing, so its switch is still off and the
        // library still active. The step then reads the key and turns the library off, even in the
        // rows where the manager's switch comes out on.
        EXPECT_FALSE(m.IsVibrationOn());
        EXPECT_TRUE(Haptics::HapticsActive());
        world.Step();
        EXPECT_EQ(m.IsVibrationOn(), row.on);
        EXPECT_FALSE(Haptics::HapticsActive());

        RaiseAll();
        const int64_t impacts = row.on ? 1 : 0;
        EXPECT_EQ(Haptics::Received().impacts[0], impacts);
        EXPECT_EQ(Haptics::Received().impacts[1], impacts);
        EXPECT_EQ(Haptics::Received().impacts[2], impacts);
        // Loop start and stop reach the library in the rows with the switch off too, unlike the
        // impacts above.
        EXPECT_EQ(Haptics::Received().continuous, 1);
        EXPECT_EQ(Haptics::Received().stops, 1);
        EXPECT_EQ(Haptics::Played().continuous + Haptics::Played().impacts[2], 0);  // library off
        std::vector<std::string> expected;
        if (row.on) {
            expected = {"<color=yellow>VIBRATION:SOFT</color>",
                        "<color=yellow>VIBRATION:MEDIUM</color>",
                        "<color=yellow>VIBRATION:HEAVY</color>"};
        }
        expected.push_back("<color=green>vibration loop START!</color>");
        expected.push_back("<color=green>vibration loop STOP!</color>");
        EXPECT_EQ(Texts(world), expected);
    }
    // The worlds of the loop are gone by now, so a listener still attached would belong to a
    // destroyed manager.
    EXPECT_FALSE(VibrationEvents::OnSoft.HasListeners());
    EXPECT_FALSE(VibrationEvents::OnLoopStart.HasListeners());
    EXPECT_FALSE(KUI::KUIActions::ClickVibrationAction.HasListeners());
}

TEST(VibrationManager, ClicksInvertTheSwitchAndADisabledManagerMissesThem) {
    PrintOn print;
    platform::testing::World world;
    VibrationManager& m = world.Add<VibrationManager>("Haptics");
    world.Step();
    ASSERT_TRUE(m.IsVibrationOn());
    KUI::KUIActions::ClickVibrationAction.Invoke();
    EXPECT_FALSE(m.IsVibrationOn());
    KUI::KUIActions::ClickVibrationAction.Invoke();
    EXPECT_TRUE(m.IsVibrationOn());
    EXPECT_EQ(Texts(world),
              (std::vector<std::string>{"<color=yellow>VIBRATION:CHANGE STATUS</color>",
                                        "<color=yellow>VIBRATION:CHANGE STATUS</color>"}));
    EXPECT_EQ(platform::Store::HasKey("vibrationIsON"), false);  // the pause menu persists it

    KUI::KUIActions::ClickVibrationAction.Invoke();
    m.Enabled(false);
    // Clicks one to three leave the switch off. Had this fourth one been heard, it would be on
    // again; had enabling read the missing key again, it would be on as well. The false below
    // rules out both.
    KUI::KUIActions::ClickVibrationAction.Invoke();
    VibrationEvents::Soft();
    m.Enabled(true);
    EXPECT_FALSE(m.IsVibrationOn());  // kept through the disabled time, not read again
    // One listener after disabling and enabling shows that the manager subscribed again without
    // doubling up.
    EXPECT_EQ(KUI::KUIActions::ClickVibrationAction.Count(), 1u);
    EXPECT_EQ(VibrationEvents::OnSoft.Count(), 1u);
    EXPECT_EQ(Haptics::Received().impacts[0], 0);
}

TEST(Haptics, TheSwitchGatesEveryRequestAndTracesThoseThatPass) {
    platform::testing::World world;
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is cleared before the first ASSERT, which could
    // leave the function early.
    platform::Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Haptics::Haptic(Haptics::HapticTypes::MediumImpact);
    // 0.5 and 0.75 are exact in binary, so a float prints them in the trace without stray digits.
    Haptics::ContinuousHaptic(0.5f, 0.75f, 1.0f, Haptics::HapticTypes::HeavyImpact);
    Haptics::StopContinuousHaptic();
    Haptics::SetHapticsActive(false);
    Haptics::Haptic(Haptics::HapticTypes::MediumImpact);
    Haptics::StopContinuousHaptic();
    platform::Trace::SetSink({});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("kind":"haptic","request":"impact","impact":"medium")"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(
        lines[1].find(
            R"("request":"continuous","intensity":0.5,"sharpness":0.75,"duration":1.0,"fallback":"heavy")"),
        std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(R"("request":"stop")"), std::string::npos) << lines[2];
    // Medium was requested once with the library on and once with it off: two received, one
    // played. The stops follow the same count.
    EXPECT_EQ(Haptics::Received().impacts[1], 2);
    EXPECT_EQ(Haptics::Played().impacts[1], 1);
    EXPECT_EQ(Haptics::Received().stops, 2);
    EXPECT_EQ(Haptics::Played().stops, 1);
}

}  // namespace
