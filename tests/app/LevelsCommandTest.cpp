/*
 * Tests the level description through the check function, through the command that turns it into
 * scenes, and through the general check of an asset folder. GoodLevel supplies a level without
 * errors and the tests damage copies of it, so that what is reported can be traced to the damage.
 * Errors joins the findings into text, which lets whole messages be compared. The command tests
 * work in temporary folders and look both at what is printed and at which files appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RunCrewrun.h"
#include "app/crewrun/LevelCheck.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using nlohmann::json;
using platform::testing::TempFolder;

// The shipped scenes and level set are what the description gives, byte for byte.
TEST(CrewrunLevels, ProjectScenesAreCurrent) {
    const auto r = RunCrewrun({"levels", "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A run that succeeds but still prints something to the error stream fails here.
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// Must stay free of errors, and the cases below depend on its layout: the pool is item 0, the
// waiting group item 1, the track's end point 2 and the gate at 0.86. The pool lies right against
// the edge: side -2.4 with width 2.2 spans -3.5 to -1.3 on a track reaching from -3.5 to 3.5.
json GoodLevel() {
    return json::parse(R"({"name": "A", "width": 7,
        "crew": {"totGuys": 6, "speed": 0.11, "maxOffsetX": 1.9},
        "track": [[0, 0], [0, 30, 0, 40], [0, 60]],
        "items": [{"kind": "pool", "at": 0.4, "side": -2.4, "color": 1, "length": 7, "width": 2.2},
                  {"kind": "waiting", "at": 0.2, "side": 1.75, "count": 2}],
        "gate": 0.86})");
}

// Gives one line per finding, and an empty string for a good description. Only two themes are
// known here, so "dessert" is refused with "desert" as the nearest name.
std::string Errors(const json& description) {
    std::vector<platform::DataError> errors;
    crewrun::LevelVocabulary vocabulary;
    vocabulary.themes = {"meadow", "desert"};
    crewrun::CheckLevelDescription(description, "levels.json", vocabulary, errors);
    std::string out;
    for (const auto& e : errors)
        out += e.Line() + "\n";
    return out;
}

// Each mistake a designer made, alone in an otherwise good description, with its message.
TEST(LevelCheck, EachMistakeIsNamedByFilePointerAndLevel) {
    // The damage edits a fresh copy of the good level in place; the message is the complete line
    // expected, without its line break.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* message;
    };
    // The spans in the messages follow from the good level's numbers. A pool 2.2 wide at side 9
    // covers 9 - 1.1 to 9 + 1.1, thus 7.9 to 10.1. Three waiting characters 1.2 apart around side
    // 2.6 reach 2.6 + 1.2 = 3.8, past the 3.2 allowed.
    const Case cases[] = {
        {"colour", [](json& l) { l["items"][0]["color"] = 9; },
         "levels.json: /levels/0/items/0/color: A: 9 is outside 0..4 (colour entry; 0: each "
         "follower its own)"},
        {"at", [](json& l) { l["items"][0]["at"] = 1.5; },
         "levels.json: /levels/0/items/0/at: A: 1.5 is outside 0..1 (fraction of the track's "
         "length)"},
        {"side", [](json& l) { l["items"][0]["side"] = 9; },
         "levels.json: /levels/0/items/0: A: the pool spans 7.9..10.1 across, beyond the 7-wide "
         "track (-3.5..3.5)"},
        {"misspelt key", [](json& l) { l["items"][0]["lenght"] = 7; },
         "levels.json: /levels/0/items/0/lenght: A: unknown key \"lenght\" (did you mean "
         "'length'?)"},
        {"misspelt kind", [](json& l) { l["items"][0]["kind"] = "pol"; },
         "levels.json: /levels/0/items/0/kind: A: unknown kind \"pol\" (did you mean 'pool'?)"},
        {"gate", [](json& l) { l["gate"] = 0.2; },
         "levels.json: /levels/0/gate: A: 0.2 is outside 0.5..0.97 (fraction of the track's "
         "length)"},
        {"item past the gate", [](json& l) { l["items"][0]["at"] = 0.9; },
         "levels.json: /levels/0/items/0/at: A: 0.9 lies at or past the gate at 0.86: the crew "
         "is already sorted there"},
        {"empty crew", [](json& l) { l["crew"]["totGuys"] = 0; },
         "levels.json: /levels/0/crew/totGuys: A: 0 is outside 1..1000 (followers)"},
        {"string for a number", [](json& l) { l["crew"]["speed"] = "fast"; },
         "levels.json: /levels/0/crew/speed: A: expected a number (s per world unit of track), "
         "got the string \"fast\""},
        {"half a follower", [](json& l) { l["crew"]["totGuys"] = 6.5; },
         "levels.json: /levels/0/crew/totGuys: A: expected a whole number (followers), got the "
         "number 6.5"},
        {"waiting off the track",
         [](json& l) { l["items"][1]["count"] = 3, l["items"][1]["side"] = 2.6; },
         "levels.json: /levels/0/items/1: A: 3 waiting characters 1.2 apart around side 2.6 "
         "reach 3.8 from the middle, off the 7-wide track (at most 3.2): they would never join"},
        {"huge waiting group", [](json& l) { l["items"][1]["count"] = 1e9; },
         "levels.json: /levels/0/items/1/count: A: 1e+09 is outside 1..1000 (characters)"},
        {"climbing out", [](json& l) { l["name"] = "../ESCAPED"; },
         "levels.json: /levels/0/name: \"../ESCAPED\" cannot name a scene file: letters, digits, "
         "'_' and '-', starting with a letter, at most 64"},
        {"absolute", [](json& l) { l["name"] = "/tmp/ABS"; },
         "levels.json: /levels/0/name: \"/tmp/ABS\" cannot name a scene file: letters, digits, "
         "'_' and '-', starting with a letter, at most 64"},
        {"handle on an end",
         [](json& l) {
             // Four numbers are right for a point between the ends, like the good level's second
             // one, but the last point takes just two.
             l["track"][2] = {0, 60, 5, 70};
         },
         "levels.json: /levels/0/track/2: A: expected [x, z] (an end has no handle), numbers "
         "within 10000, got [0,60,5,70]"},
        {"short track",
         [](json& l) {
             // Pairs that begin with a number stay arrays in the JSON library's brace syntax, so
             // this is a list of two points, 10 units apart.
             l["track"] = {{0, 0}, {0, 10}};
         },
         "levels.json: /levels/0/track: A: the track is 10 world units long; at least 20"},
        {"steering off the track", [](json& l) { l["crew"]["maxOffsetX"] = 4; },
         "levels.json: /levels/0/crew/maxOffsetX: A: 4 steers the crew off the 7-wide track (at "
         "most 3.5)"},
        {"theme", [](json& l) { l["theme"] = "dessert"; },
         "levels.json: /levels/0/theme: A: unknown theme \"dessert\" (did you mean 'desert'?)"},
        {"crates off the track",
         [](json& l) {
             // Pairs that each begin with a string become an object, so this replaces the waiting
             // group with a crate. Its span of 1.7 to 4.3 is side 3 with 1.3 to either side.
             l["items"][1] = {{"kind", "crate"}, {"at", 0.3}, {"side", 3}};
         },
         "levels.json: /levels/0/items/1: A: the crate spans 1.7..4.3 across, beyond the 7-wide "
         "track (-3.5..3.5)"},
        {"sky", [](json& l) { l["sky"] = "blue"; },
         "levels.json: /levels/0/sky: A: expected a colour \"#rrggbb\", got the string \"blue\""},
    };
    // The undamaged level comes first: an error of its own would turn up in every case below.
    EXPECT_EQ(Errors({{"levels", {GoodLevel()}}}), "");
    for (const Case& c : cases) {
        json level = GoodLevel();
        c.damage(level);
        // The whole output is compared, so the damage must give exactly one error; a second one
        // that follows from the first would fail the case.
        EXPECT_EQ(Errors({{"levels", {level}}}), std::string(c.message) + "\n") << c.what;
    }
    // The later of two equal names gets the error, and the message points back to the level that
    // used it first.
    EXPECT_EQ(Errors({{"levels", {GoodLevel(), GoodLevel()}}}),
              "levels.json: /levels/1/name: the name \"A\" is already used by /levels/0\n");
}

TEST(LevelCheck, ReportsTwentyErrorsAndCountsTheRest) {
    json level = GoodLevel();
    // The fraction 2 lies outside 0..1, so each of the 25 blocks adds one error.
    for (int i = 0; i < 25; ++i)
        level["items"].push_back({{"kind", "block"}, {"at", 2}});
    const std::string out = Errors({{"levels", {level}}});
    // Twenty error lines and the closing line with the total make 21.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 21) << out;
    EXPECT_NE(out.find("levels.json: 25 errors; the first 20 are shown\n"), std::string::npos)
        << out;
}

// A damaged description writes nothing at all, least of all outside the asset root.
TEST(CrewrunLevels, ADamagedDescriptionWritesNothing) {
    TempFolder dir;
    const std::string assets = dir.File("root/assets");
    std::filesystem::create_directories(assets);
    json good = GoodLevel();
    // One name climbs out by a relative path, the other is a full path into the temporary folder,
    // where the test can look for a stray file.
    for (const std::string& name : {std::string("../ESCAPED"), dir.File("ABS")}) {
        json bad = GoodLevel();
        bad["name"] = name;
        good["name"] = "Fine";
        // The good level stands before the bad one, so a writer that saved levels as it read them
        // would already have left Fine.json behind.
        const std::string in = dir.Write("levels.json", json{{"levels", {good, bad}}}.dump());
        const auto r = RunCrewrun({"levels", "--in", in, "--assets", assets});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE(r.err.find(in + ": /levels/1/name: \"" + name + "\" cannot name a scene file"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("has errors; nothing written"), std::string::npos) << r.err;
    }
    // From the scenes folder "../ESCAPED" would land in assets, which must be empty; from assets
    // itself it would land in root, which is looked at next.
    EXPECT_TRUE(std::filesystem::is_empty(assets));
    EXPECT_FALSE(std::filesystem::exists(dir.File("root/ESCAPED.json")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ABS.json")));

    // The good one alone is written, scene and level set.
    dir.Write("levels.json", json{{"levels", {good}}}.dump());
    // The same good level now passes, which shows that the refusals above came from its neighbour
    // and not from the folder or the command.
    const auto r = RunCrewrun({"levels", "--in", dir.File("levels.json"), "--assets", assets});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(assets + "/scenes/Fine.json"));
    EXPECT_TRUE(std::filesystem::exists(assets + "/settings/LevelSet.json"));
}

}  // namespace

namespace {

TEST(CrewrunCheck, TheLevelDescriptionBesideTheAssetsIsChecked) {
    TempFolder dir;
    // The description is placed in tools/levels next to the assets folder, and the command is told
    // only of the assets, so it has to find the description from there.
    std::filesystem::create_directories(dir.File("assets/scenes"));
    dir.Write("assets/scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    json level = GoodLevel();
    // The only mistake is in the description; the scene written above is valid.
    level["crew"]["totGuys"] = 0;
    dir.Write("tools/levels/levels.json", json{{"levels", {level}}}.dump());
    const auto r = RunCrewrun({"check", "--assets", dir.File("assets")});
    EXPECT_EQ(r.exitCode, 1);
    // The two files are the scene and the description, so the count shows that both were looked
    // at.
    EXPECT_NE(r.out.find("crewrun check: 2 files, 1 with errors"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("tools/levels/levels.json: /levels/0/crew/totGuys: A: 0 is outside"),
              std::string::npos)
        << r.err;
}

}  // namespace
