/*
 * Checks how the UI action hub and the vibration events deliver calls to subscribed member
 * functions. Each test subscribes a local Recorder, raises events and compares the numbers it
 * collected, which shows both who was called and in what order. The events are static and outlive
 * a test, so each test unsubscribes its recorder before that goes out of scope. One test also
 * routes the trace into a list of lines to check what an invocation records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Trace.h"
#include "platform/testing/World.h"
#include "services/haptics/VibrationEvents.h"
#include "ui/kui/KUIActions.h"

namespace {

using KUI::GratificationsManger;
using KUI::KUIActions;

// Each callback writes a distinct number, so one list shows order and arguments together: Stars(3)
// adds 103, while A and B add 1 and 2.
struct Recorder {
    std::vector<int> calls;
    void A() { calls.push_back(1); }
    void B() { calls.push_back(2); }
    void Stars(int32_t n) { calls.push_back(100 + n); }
    void Sentence(GratificationsManger::SENTENCE s) { calls.push_back(200 + static_cast<int>(s)); }
};

TEST(KUIActions, SubscriptionOrderTwiceAndRemoval) {
    Recorder r;
    KUIActions::TutorialHideAction.Subscribe(&r, &Recorder::A);
    KUIActions::TutorialHideAction.Subscribe(&r, &Recorder::B);
    KUIActions::TutorialHideAction.Subscribe(&r, &Recorder::A);
    KUIActions::TutorialHideAction.Invoke();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 2, 1}));

    r.calls.clear();
    // One call removes one subscription, so the listener added twice needs two removals before B
    // is left alone.
    KUIActions::TutorialHideAction.Unsubscribe(&r, &Recorder::A);
    KUIActions::TutorialHideAction.Unsubscribe(&r, &Recorder::A);
    KUIActions::TutorialHideAction.Unsubscribe(&r, &Recorder::A);  // not there: no change
    KUIActions::TutorialHideAction.Invoke();
    EXPECT_EQ(r.calls, (std::vector<int>{2}));
    KUIActions::TutorialHideAction.Unsubscribe(&r, &Recorder::B);
    EXPECT_FALSE(KUIActions::TutorialHideAction.HasListeners());
}

TEST(KUIActions, ArgumentsReachListenersAndTheTrace) {
    platform::testing::World world;
    std::vector<std::string> lines;
    platform::Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Recorder r;
    KUIActions::ShowLevelCompleteAction.Subscribe(&r, &Recorder::Stars);
    KUIActions::ShowGratification.Subscribe(&r, &Recorder::Sentence);
    KUIActions::ShowLevelCompleteAction.Invoke(3);
    KUIActions::ShowGratification.Invoke(GratificationsManger::SENTENCE::BRAVO);
    KUIActions::ShowPauseAction.Invoke();  // no listener: nothing but the record
    KUIActions::ShowLevelCompleteAction.Unsubscribe(&r, &Recorder::Stars);
    KUIActions::ShowGratification.Unsubscribe(&r, &Recorder::Sentence);
    // The sink captures the local list by reference, so it is taken off before the assertions,
    // where a failed ASSERT would leave the test early.
    platform::Trace::SetSink({});

    // 103 is 100 plus the three stars; 203 is 200 plus the numeric value of BRAVO, which the trace
    // writes by name instead.
    EXPECT_EQ(r.calls, (std::vector<int>{103, 203}));
    // Three invocations give three lines, so subscribing and unsubscribing leave no record of
    // their own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(
        lines[0].find(R"("kind":"ui","action":"ShowLevelCompleteAction","arg":3,"listeners":1)"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("action":"ShowGratification","arg":"BRAVO","listeners":1)"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(R"("action":"ShowPauseAction","listeners":0)"), std::string::npos)
        << lines[2];
}

TEST(VibrationEvents, RaisesCallSubscribersInOrderAndNothingWithout) {
    VibrationEvents::Soft();  // no subscriber: nothing happens
    Recorder r;
    VibrationEvents::OnSoft.Subscribe(&r, &Recorder::A);
    VibrationEvents::OnSoft.Subscribe(&r, &Recorder::A);
    VibrationEvents::OnHeavy.Subscribe(&r, &Recorder::B);
    VibrationEvents::Soft();
    VibrationEvents::Heavy();
    VibrationEvents::Medium();
    EXPECT_EQ(r.calls, (std::vector<int>{1, 1, 2}));
    VibrationEvents::OnSoft.Unsubscribe(&r, &Recorder::A);
    VibrationEvents::OnSoft.Unsubscribe(&r, &Recorder::B);  // never added: unchanged
    r.calls.clear();
    VibrationEvents::Soft();
    // One of the two A subscriptions was removed above, so a single call remains.
    EXPECT_EQ(r.calls, (std::vector<int>{1}));
    VibrationEvents::OnSoft.Unsubscribe(&r, &Recorder::A);
    VibrationEvents::OnHeavy.Unsubscribe(&r, &Recorder::B);
    EXPECT_FALSE(VibrationEvents::OnSoft.HasListeners());
}

}  // namespace
