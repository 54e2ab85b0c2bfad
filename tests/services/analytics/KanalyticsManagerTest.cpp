/*
 * Drives the analytics manager through its static level events and checks what gets sent, by
 * turning analytics trace lines into short text records. The fixture owns a world, the trace
 * listener and one manager; on the way out it destroys the manager and checks that the three
 * events have no listeners left. Starts are sent after a wait, so their tests step time before
 * reading records, while completes and fails show up in the frame they are raised. The final test
 * leaves the manager out and checks the SDK's event file directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "platform/log/Trace.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "services/analytics/KanalyticsManager.h"
#include "support/TempFolder.h"

namespace {

using Korvane::Analytics::KanalyticsManager;
using platform::Json;

// "analytics" records as "status progression [score] @frame".
class AnalyticsTrace {
public:
    // The sink keeps a pointer to this object, so the destructor has to clear it; a trace line
    // arriving later would otherwise be pushed into a dead vector.
    AnalyticsTrace() {
        platform::Trace::SetSink([this](std::string_view line) {
            Json j = Json::parse(line);
            // The status check comes before the reads below, since get<std::string>() on a missing
            // value would throw inside the sink.
            if (j["kind"] != "analytics" || !j.contains("status")) return;
            std::string r =
                j["status"].get<std::string>() + " " + j["progression"].get<std::string>();
            // The score is optional: a complete with score 0 reads "complete Level5 0 @12", a fail
            // reads "fail Level1 @12".
            if (j.contains("score")) r.append(" ").append(std::to_string(j["score"].get<int>()));
            records.push_back(r.append(" @").append(std::to_string(j["frame"].get<int>())));
        });
    }
    ~AnalyticsTrace() { platform::Trace::SetSink({}); }
    std::vector<std::string> records;
};

struct Fixture {
    platform::testing::World world;
    AnalyticsTrace trace;
    KanalyticsManager& manager = world.Add<KanalyticsManager>("Analytics");
    ~Fixture() {
        // The step after Destroy gives the engine a frame to carry it out, so the listener checks
        // see the manager already gone.
        world.GetEngine().Destroy(manager.Owner());
        world.Step();
        EXPECT_FALSE(KanalyticsManager::onLevelStart.HasListeners());
        EXPECT_FALSE(KanalyticsManager::onLevelCompleted.HasListeners());
        EXPECT_FALSE(KanalyticsManager::onLevelFaild.HasListeners());
    }
    std::string Frame() { return std::to_string(world.GetEngine().FrameCount()); }
};

TEST(KanalyticsManager, AnEarlyStartWaitsThreeSecondsALateOneGoesNextFrame) {
    Fixture f;
    f.world.Step();
    f.world.AdvanceRealTime(1.0);
    KanalyticsManager::onLevelStart.Invoke(0);
    f.world.StepSeconds(2.9);
    // Nothing is out 2.9 seconds after the call although one second had passed before it, so the
    // wait runs from the call and not from start-up.
    EXPECT_TRUE(f.trace.records.empty());
    f.world.StepSeconds(0.2);
    ASSERT_EQ(f.trace.records.size(), 1u);
    // Levels are passed from 0 and reported from 1. The 13 characters compared stop before the
    // frame number, which this check leaves open.
    EXPECT_EQ(f.trace.records[0].substr(0, 13), "start Level1 ");

    f.trace.records.clear();
    f.world.AdvanceRealTime(10.0);
    KanalyticsManager::onLevelStart.Invoke(2);
    EXPECT_TRUE(f.trace.records.empty());
    f.world.Step();
    EXPECT_EQ(f.trace.records, (std::vector<std::string>{"start Level3 @" + f.Frame()}));
}

TEST(KanalyticsManager, PendingStartsReportTheLatestLevel) {
    Fixture f;
    f.world.Step();
    KanalyticsManager::onLevelStart.Invoke(0);
    f.world.StepSeconds(0.5);
    KanalyticsManager::onLevelStart.Invoke(4);
    f.world.StepSeconds(4.0);
    ASSERT_EQ(f.trace.records.size(), 2u);
    // The first start was raised for level 0, yet it reports Level5: the level is looked up when
    // the wait ends, by which time the second call has replaced it with 4.
    EXPECT_EQ(f.trace.records[0].substr(0, 13), "start Level5 ");
    EXPECT_EQ(f.trace.records[1].substr(0, 13), "start Level5 ");
    EXPECT_NE(f.trace.records[0], f.trace.records[1]);  // two events, half a second apart
}

TEST(KanalyticsManager, CompleteAndFailWithAndWithoutDebugLines) {
    for (bool debug : {true, false}) {
        // A new fixture for both settings gives empty records and an empty log, and runs the
        // listener checks after both.
        Fixture f;
        f.manager.debug = debug;
        f.world.Step();
        KanalyticsManager::onLevelCompleted.Invoke(4, 0);
        KanalyticsManager::onLevelFaild.Invoke(0);
        // No step lies between the two calls and this read, so both records must carry the current
        // frame.
        const std::string frame = f.Frame();
        EXPECT_EQ(f.trace.records, (std::vector<std::string>{"complete Level5 0 @" + frame,
                                                             "fail Level1 @" + frame}));
        if (debug) {
            ASSERT_EQ(f.world.Log().Lines().size(), 2u);
            EXPECT_EQ(f.world.Log().Lines()[0].text,
                      "<color=yellow>KAnalitics:Completed:level:5</color>");
            EXPECT_EQ(f.world.Log().Lines()[1].text,
                      "<color=yellow>KAnalitics:Faild:level:1</color>");
        } else {
            EXPECT_EQ(f.world.Log().Lines().size(), 0u);
        }
    }
}

TEST(KanalyticsManager, ASecondManagerGoesAndEachMilestoneIsSentOnce) {
    Fixture f;
    platform::Ref<platform::SceneObject> second = &f.world.Create("Second");
    second->AddComponent<KanalyticsManager>();
    // Two records in total at the end show that the duplicate did not send this one a second time,
    // even while its object still existed.
    KanalyticsManager::onLevelFaild.Invoke(1);  // before the duplicate's object is gone
    f.world.Step();
    // The Ref turns false once its object is destroyed, so it can be tested here where a plain
    // reference would dangle.
    EXPECT_FALSE(second);
    EXPECT_EQ(KanalyticsManager::Instance(), &f.manager);
    EXPECT_EQ(f.manager.Owner().GetScene(), &f.world.GetEngine().PersistentScene());
    KanalyticsManager::onLevelFaild.Invoke(2);
    ASSERT_EQ(f.trace.records.size(), 2u);
    EXPECT_EQ(f.trace.records[0].substr(0, 11), "fail Level2");
    EXPECT_EQ(f.trace.records[1].substr(0, 11), "fail Level3");
}

TEST(KanalyticsManager, ADisabledManagerMissesMilestones) {
    Fixture f;
    f.manager.Enabled(false);
    KanalyticsManager::onLevelFaild.Invoke(0);
    f.manager.Enabled(true);
    // Enabling twice must not subscribe twice; a second subscription would make the fail below
    // appear as two records.
    f.manager.Enabled(true);
    KanalyticsManager::onLevelFaild.Invoke(1);
    ASSERT_EQ(f.trace.records.size(), 1u);
    EXPECT_EQ(f.trace.records[0].substr(0, 11), "fail Level2");
}

TEST(AnalyticsSdk, AppendsEachEventNextToTheStore) {
    platform::testing::World world;
    platform::testing::TempFolder folder;
    EXPECT_EQ(platform::AnalyticsSdk::EventsPath(), "");
    // Sent before a store is open, so there is no path to write to: this event counts towards the
    // 3 below but is absent from the file.
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Start, "Level1");
    ASSERT_TRUE(platform::Store::Open(folder.File("store.json")));
    EXPECT_EQ(platform::AnalyticsSdk::EventsPath(), folder.File("analytics.jsonl"));
    // The quote must come out escaped, and the lone 0xFF byte, which is not valid UTF-8, as the
    // replacement character EF BF BD.
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Complete,
                                                "Level\"2\xff", 7);
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Fail, "Level3");
    EXPECT_EQ(platform::AnalyticsSdk::EventCount(), 3);
    EXPECT_EQ(platform::testing::TempFolder::Read(folder.File("analytics.jsonl")),
              "{\"progression\":\"Level\\\"2\xEF\xBF\xBD\",\"realtime\":0.0,\"score\":7,"
              "\"status\":\"complete\"}\n"
              "{\"progression\":\"Level3\",\"realtime\":0.0,\"status\":\"fail\"}\n");
    EXPECT_FALSE(platform::AnalyticsSdk::IsInitialized());
    platform::AnalyticsSdk::Initialize();
    EXPECT_TRUE(platform::AnalyticsSdk::IsInitialized());

    // A full file moves aside whole, replacing the older one, and the next event starts anew.
    const std::string full(platform::AnalyticsSdk::kMaxEventsBytes, 'x');
    folder.Write("analytics.jsonl.1", "older");
    // The file is exactly kMaxEventsBytes long, so reaching the limit is enough to make the next
    // event move it.
    folder.Write("analytics.jsonl", full);
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Fail, "Level4");
    EXPECT_EQ(platform::testing::TempFolder::Read(folder.File("analytics.jsonl.1")), full);
    EXPECT_EQ(platform::testing::TempFolder::Read(folder.File("analytics.jsonl")),
              "{\"progression\":\"Level4\",\"realtime\":0.0,\"status\":\"fail\"}\n");
}

}  // namespace
