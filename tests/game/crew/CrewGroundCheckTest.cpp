/*
 * Loads a small scene with a track, an inactive follower template and a crew, and checks which
 * warnings the load logs about the ground under the track's start. Each row of Cases() supplies a
 * crew size and JSON for extra objects, which the test splices into the scene file. The warnings
 * are compared as a whole list, so an unexpected extra one fails too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/data/AssetCache.h"
#include "platform/log/LogCapture.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace {

// A crew whose track starts over nothing loses its followers at once; loading says so.
struct GroundCase {
    const char* name;
    std::string ground;  // object entries after the crew
    // With 0 no warning is expected, even with no floor.
    int totGuys;
    std::vector<std::string> warnings;
};

// Index 2 is the crew, after the track and the guy, and (0, 0, 2) is the first control point;
// changing either in the scene means changing this text.
const std::string kNoGround =
    "scenes/Crew.json: /objects/2/components/0/fields/spline: CrewController 'Crew': no "
    "collider on the Default layer lies under the start of its track (0, 0, 2), so the "
    "followers fall away as the level starts";

// Begins with a comma because it is appended after the crew's entry; a non-empty extra must end
// with its own comma.
std::string Floor(const std::string& position, const std::string& extra = "") {
    return R"(, {"name": "Floor", "transform": {"position": )" + position +
           R"(, "scale": [6, 1, 6]}, )" + extra +
           R"("components": [{"type": "platform::BoxCollider"}]})";
}

std::vector<GroundCase> Cases() {
    return {
        {"FloorUnderTheStart", Floor("[0, -0.5, 0]"), 6, {}},
        {"NoColliderAtAll", "", 6, {kNoGround}},
        {"FloorElsewhere", Floor("[40, -0.5, 0]"), 6, {kNoGround}},
        {"FloorFarBelow", Floor("[0, -30, 0]"), 6, {kNoGround}},
        {"FloorOnAnotherLayer", Floor("[0, -0.5, 0]", R"("layer": 9, )"), 6, {kNoGround}},
        {"NoFollowersToFall", "", 0, {}},
    };
}

// Must stay in GroundCase's namespace, where gtest finds it by argument-dependent lookup.
void PrintTo(const GroundCase& row, std::ostream* os) {
    *os << row.name;
}

class CrewGround : public ::testing::TestWithParam<GroundCase> {};

TEST_P(CrewGround, IsWarnedAboutWhenMissingUnderTheTrackStart) {
    const GroundCase& c = GetParam();
    platform::testing::TempFolder root;
    root.Write("scenes/Crew.json",
               R"({"objects": [
 {"id": "track", "name": "Track", "components": [{"type": "Korvane::SplineController", "fields": {
   "controlPoints": [{"pos": [0, 0, 2], "tan": [0, 0, 1]}, {"pos": [0, 0, 30], "tan": [0, 0, 1]}]}}]},
 {"id": "guy", "name": "Guy", "active": false, "components": [{"type": "Korvane::PathFollower"}]},
 {"name": "Crew", "components": [{"type": "Korvane::CrewController", "fields": {
   "spline": "#track", "followerPrefab": "#guy", "totGuys": )" +
                   std::to_string(c.totGuys) + "}}]}" + c.ground + "]}");
    platform::testing::World world;
    world.GetEngine().System<platform::AssetCache>().Root(root.Path());
    // Drops anything logged during setup, leaving only the load's own lines.
    world.Log().Clear();
    EXPECT_NE(platform::SceneManager::Get().LoadScene("Crew"), nullptr)
        << platform::SceneManager::Get().LastError();
    std::vector<std::string> warnings;
    for (const auto& line : world.Log().Lines())
        if (line.level == platform::LogLevel::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings, c.warnings);
}

// gtest needs these names unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Rows, CrewGround, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
