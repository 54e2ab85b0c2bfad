/*
 * Loads a scene whose third object carries a single component with one field out of range, and
 * checks that the load returns null and that LastError holds the exact text expected. Cases()
 * pairs the component's JSON with that text, and the test body runs once per row with its own
 * folder and world. Messages are compared whole, so changing a limit, a unit or the wording means
 * changing the rows as well.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/data/AssetCache.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace {

// Designer numbers that would make a level unplayable or exhaust the machine are refused as
// the scene loads, before anything is spawned, with one line naming the object and field.
struct LimitCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as googletest requires.
    const char* name;
    std::string component;  // the one component of /objects/2
    std::string error;      // LastError of the load
};

// Indices in the path count from 0: the track is object 0, the guy object 1 and the object under
// test object 2. Adding an object before it in the scene text would break each expected message.
const std::string kAt = "scenes/Bad.json: /objects/2/components/0/fields/";

// Fills in the two references with the ids of the scene's first two objects, so that the field
// passed in is the one left to be refused. The text is appended after a comma and must therefore
// hold at least one field, without a comma of its own in front.
std::string Crew(const std::string& fields) {
    return R"({"type": "Korvane::CrewController", "fields": {"spline": "#track", )"
           R"("followerPrefab": "#guy", )" +
           fields + "}}";
}

std::vector<LimitCase> Cases() {
    // Messages print numbers in their own format, not as the JSON spells them: 1e9 comes back as
    // 1e+09 and 3.4e38 as 3.4e+38. For a list, the path goes on with the entry's index, so the
    // second pool entry is objects/1/size.
    return {
        {"CrewOfAHundredThousand", Crew(R"("totGuys": 100000)"),
         kAt + "totGuys: CrewController 'Thing': totGuys 100000 is outside 0..1000 (followers)"},
        {"CrewOfTenThousand", Crew(R"("totGuys": 10000)"),
         kAt + "totGuys: CrewController 'Thing': totGuys 10000 is outside 0..1000 (followers)"},
        {"NegativeCrew", Crew(R"("totGuys": -1)"),
         kAt + "totGuys: CrewController 'Thing': totGuys -1 is outside 0..1000 (followers)"},
        {"NoFormationSlots", Crew(R"("guysRow": 0)"),
         kAt + "guysRow: CrewController 'Thing': guysRow 0 is outside 1..32 (followers)"},
        {"StandingPace", Crew(R"("speed": 0)"),
         kAt + "speed: CrewController 'Thing': speed 0 is outside 0.001..1000 (s per world unit)"},
        {"TinyBackwardPace", Crew(R"("speed": -1e-38)"),
         kAt + "speed: CrewController 'Thing': speed -1e-38 is outside 0.001..1000 (s per world "
               "unit)"},
        {"SteeringRangeAtTheFloatLimit", Crew(R"("maxOffsetX": 3.4e38)"),
         kAt + "maxOffsetX: CrewController 'Thing': maxOffsetX 3.4e+38 is outside 0..100 (world "
               "units)"},
        {"ProgressPastTheEnd", Crew(R"("progress": 2)"),
         kAt + "progress: CrewController 'Thing': progress 2 is outside 0..1"},
        {"TrackStepZero", R"({"type": "Korvane::SplineController", "fields": {"step": 0}})",
         kAt + "step: SplineController 'Thing': step 0 is outside 0.01..1000 (world units)"},
        {"TrackSamplesBeyondTheLimit",
         R"({"type": "Korvane::SplineController", "fields": {"stepResolution": 1e9}})",
         kAt + "stepResolution: SplineController 'Thing': stepResolution 1e+09 is outside "
               "2..100000 (samples)"},
        {"FlockOfAMillion", R"({"type": "FlockManager", "fields": {"BoidCount": 1000000}})",
         kAt + "BoidCount: FlockManager 'Thing': BoidCount 1000000 is outside 0..1000 (boids)"},
        {"PoolEntryOfAMillion",
         R"({"type": "Korvane::PoolManager", "fields": {"objects": [{"tag": "a"}, )"
         R"({"tag": "b", "size": 1000000}]}})",
         kAt + "objects/1/size: PoolManager 'Thing': objects/1/size 1000000 is outside "
               "0..1000 (copies)"},
        {"SlideWithoutSpeed", R"({"type": "Korvane::Moving", "fields": {"speed": 0}})",
         kAt + "speed: Moving 'Thing': speed 0 is outside 0..1000000, 0 excluded (world units "
               "per s)"},
    };
}

// googletest finds this by argument lookup, so it must stay in LimitCase's namespace; failures
// then show the row's name instead of raw bytes.
void PrintTo(const LimitCase& row, std::ostream* os) {
    *os << row.name;
}

class DesignLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DesignLimits, AreRefusedAtLoadNamingObjectAndField) {
    platform::testing::TempFolder root;
    root.Write("scenes/Bad.json",
               R"({"objects": [
 {"id": "track", "name": "Track", "components": [{"type": "Korvane::SplineController"}]},
 {"id": "guy", "name": "Guy", "active": false, "components": [{"type": "Korvane::PathFollower"}]},
 {"name": "Thing", "components": [)" +
                   GetParam().component + "]}]}");
    platform::testing::World world;
    world.GetEngine().System<platform::AssetCache>().Root(root.Path());
    // The bare name is enough: it resolves to scenes/Bad.json under the root set above, which is
    // also how the error text begins.
    EXPECT_EQ(platform::SceneManager::Get().LoadScene("Bad"), nullptr);
    EXPECT_EQ(platform::SceneManager::Get().LastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Rows, DesignLimits, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
