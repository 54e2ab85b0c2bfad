#include <gtest/gtest.h>

#include <string>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using platform::testing::TempFolder;

// The tuning's measure: every follower an obstacle takes is a trace record naming the
// obstacle (an arm by its swinger) and the crew's size before.
TEST(HitTrace, EachFollowerAnObstacleTakesIsRecorded) {
    TempFolder dir;
    const auto r = crewtest::RunCrewrun(
        {"bot", "--level", "8", "--mode", "crash", "--trace", dir.File("t.jsonl")});
    // Exit 1 when the crew outlives the crash run; the trace is what is looked at.
    ASSERT_GE(r.exitCode, 0) << r.err;
    const std::string trace = TempFolder::Read(dir.File("t.jsonl"));
    EXPECT_NE(trace.find(R"("kind":"hit","obstacle":")"), std::string::npos) << r.out;
    EXPECT_NE(trace.find(R"(/Arm","followers":)"), std::string::npos) << r.out;
}

}  // namespace
