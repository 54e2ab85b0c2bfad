/*
 * Tests the two ways of holding a frame rate without real time passing. BeforeFrame sleeps until
 * the next slot and returns the seconds it waited, while Due only answers whether a display call
 * should run a frame. A fake clock is handed to the pacer as a pair of functions, so the expected
 * waits can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/FramePacer.h"

namespace {

using platform::FramePacer;

// A fake clock: each frame's own work takes `work` seconds, and sleeping advances it.
struct FakeTime {
    double now = 100.0;
    std::vector<double> slept;
    // The pacer's functions capture this object, so it must outlive the pacer and stay where it
    // is. Sleeping moves the clock by just the time asked for, with no oversleep.
    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              slept.push_back(s);
                              now += s;
                          });
    }
};

TEST(FramePacer, WaitsForTheTargetSlotOnlyWithVsyncOff) {
    struct Row {
        const char* what;
        int target, vsync;
        std::vector<double> work;  // seconds of each frame's own work
        std::vector<double> waits;
    };
    // At 50 fps a slot is 0.02 s. In the third row frame 1 waits 0.019 and starts at 0.02; 0.1 s
    // of work then ends at 0.12, 0.08 past the slot at 0.04. Frame 2 starts at once and sets a new
    // cadence, so frame 3 waits 0.019 again. With the old slots it would not wait at all.
    const Row rows[] = {
        {"60 fps, quick frames wait out the period",
         60,
         0,
         {0.004, 0.004, 0.004},
         {0.0, 1 / 60.0 - 0.004, 1 / 60.0 - 0.004}},
        {"a late frame keeps the cadence", 50, 0, {0.005, 0.025, 0.005}, {0.0, 0.015, 0.0}},
        {"more than a period late: a new cadence, no rush",
         50,
         0,
         {0.001, 0.1, 0.001, 0.001},
         {0.0, 0.019, 0.0, 0.019}},
        {"vsync on: the display paces", 60, 1, {0.001, 0.001}, {0.0, 0.0}},
        {"no target", -1, 0, {0.001, 0.001}, {0.0, 0.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTime t;
        FramePacer pacer = t.Pacer();
        std::vector<double> waits;
        for (double w : row.work) {
            waits.push_back(pacer.BeforeFrame(row.target, row.vsync));
            t.now += w;
        }
        ASSERT_EQ(waits.size(), row.waits.size());
        for (size_t i = 0; i < waits.size(); ++i)
            EXPECT_NEAR(waits[i], row.waits[i], 1e-9) << i;
    }
}

TEST(FramePacer, TurningVsyncOnDropsTheCadence) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.BeforeFrame(30, 0);
    t.now += 0.001;
    EXPECT_EQ(pacer.BeforeFrame(30, 1), 0.0);
    t.now += 0.001;
    // With the old cadence kept, this call would wait 1/30 - 0.002 s.
    EXPECT_EQ(pacer.BeforeFrame(30, 0), 0.0) << "the first paced frame after vsync starts anew";
    t.now += 0.001;
    EXPECT_NEAR(pacer.BeforeFrame(30, 0), 1 / 30.0 - 0.001, 1e-9);
}

// Display-driven hosts (the browser) pick calls instead of sleeping.
TEST(FramePacer, DuePicksDisplayCallsByVsyncCountOrTargetRate) {
    struct Row {
        const char* what;
        double refresh;  // display calls per second
        int target, vsync;
        const char* runs;  // per call: 'x' runs a frame, '.' skips
    };
    const Row rows[] = {
        {"vsync 1: every call", 60, -1, 1, "xxxxxx"},
        {"vsync 2: every other call", 60, 30, 2, "x.x.x."},
        {"vsync 3", 60, -1, 3, "x..x..x."},
        {"30 fps on a 60 Hz display", 60, 30, 0, "x.x.x.x."},
        {"60 fps on a 60 Hz display", 60, 60, 0, "xxxxxx"},
        {"60 fps on a 120 Hz display", 120, 60, 0, "x.x.x.x."},
        {"no target, vsync off: every call", 60, -1, 0, "xxxx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTime t;
        FramePacer pacer = t.Pacer();
        std::string got;
        const std::string want = row.runs;
        // Time comes in as an argument here, and the fake clock stands still. Rounding can put a
        // call a hair before its slot, and at 60 fps on 60 Hz it must still run.
        for (size_t i = 0; i < want.size(); ++i)
            got += pacer.Due(5.0 + double(i) / row.refresh, row.target, row.vsync) ? 'x' : '.';
        EXPECT_EQ(got, want);
        EXPECT_TRUE(t.slept.empty());
    }
}

}  // namespace
