/*
 * Follows level generation from the composer up to the command line. Composed levels go through
 * the same check as a written description, and the proof bands are held against the curve rules.
 * GenerateLevels is then run with a scripted prover, so that a failed proof can be staged and the
 * step to the next seed observed. The last test runs the real command, compares the files of
 * repeated and sliced runs, and has the bot play the result.
 */
#include "app/crewrun/LevelGenerate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "RunCrewrun.h"
#include "app/crewrun/BotDifficulty.h"
#include "app/crewrun/LevelCheck.h"
#include "app/crewrun/LevelComposer.h"
#include "app/crewrun/LevelTheme.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using crewrun::GenerateOptions;
using crewrun::LevelProof;
using crewtest::RunCrewrun;
using nlohmann::json;
using platform::testing::TempFolder;

// Malformed text makes parse throw, which fails the calling test.
json ReadJson(const std::string& path) {
    return json::parse(TempFolder::Read(path));
}

// Whatever the seed, a composed level passes the description's own check, and a batch
// of five shows every kind.
TEST(LevelComposer, LevelsPassTheCheckAndABatchUsesEveryKind) {
    // The check refuses a theme it is not told about, so it gets the names of the themes that
    // exist.
    crewrun::LevelVocabulary vocabulary;
    for (const auto& t : crewrun::LevelThemes())
        vocabulary.themes.push_back(t.name);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::set<std::string> kinds;
        json levels = json::array();
        for (int place = 0; place < 5; ++place) {
            // Places 0 to 4 give the names M0 to M4; they must differ, since the check refuses a
            // repeated name.
            json level = crewrun::ComposeLevel(seed, place, 5,
                                               std::string("M").append(std::to_string(place)));
            // The kinds are collected before the level is moved into the batch.
            for (const json& item : level["items"])
                kinds.insert(item["kind"].get<std::string>());
            levels.push_back(std::move(level));
        }
        std::vector<platform::DataError> errors;
        EXPECT_TRUE(
            crewrun::CheckLevelDescription({{"levels", levels}}, "composed", vocabulary, errors))
            << "seed " << seed << ": " << errors.front().Line();
        // The set drops repeats, so matching the size of the kind list takes that many different
        // kinds within five levels.
        EXPECT_EQ(kinds.size(), std::size(crewrun::kComposedKinds)) << "seed " << seed;
    }
}

// The bands fall along the set, and a set whose levels sit anywhere in their bands keeps
// the curve's rules: here each level at one end of its band and its neighbours at the other.
TEST(LevelGenerate, ProofBandsFallAndKeepTheCurveRules) {
    for (const int count : {1, 2, 5, 12, 100}) {
        SCOPED_TRACE(count);
        double firstLo = 0, firstHi = 0, lastLo = 0, lastHi = 0;
        crewrun::ProofBand(0, count, firstLo, firstHi);
        crewrun::ProofBand(count - 1, count, lastLo, lastHi);
        EXPECT_DOUBLE_EQ(firstLo, 0.95);
        EXPECT_DOUBLE_EQ(firstHi, 1.0);
        // With a single level the first place is also the last and keeps the band 0.95 to 1.0, so
        // the low bands are expected only from two levels up.
        if (count > 1) {
            EXPECT_NEAR(lastLo, 0.65, 1e-9);
            EXPECT_NEAR(lastHi, 0.80, 1e-9);
        }
        // Both zigzags are tried: low, high, low and high, low, high. They put neighbours as far
        // apart as their bands allow, in either direction.
        for (const bool lowFirst : {true, false}) {
            std::vector<crewrun::LevelDifficulty> rows;
            for (int place = 0; place < count; ++place) {
                double lo = 0, hi = 0;
                crewrun::ProofBand(place, count, lo, hi);
                crewrun::LevelDifficulty row;
                row.level = place + 1;
                row.runs = 1000000;
                const bool low = (place % 2 == 0) == lowFirst;
                // Rounding goes inwards, up at the low end and down at the high end, so the win
                // rate does not leave its band. With a million runs the rounding moves it by less
                // than a millionth.
                row.wins = int(low ? std::ceil(lo * row.runs) : std::floor(hi * row.runs));
                rows.push_back(row);
            }
            EXPECT_EQ(crewrun::CurveRuleFailures(rows), std::vector<std::string>{});
        }
    }
}

TEST(LevelGenerate, AFailedProofTakesTheNextSeed) {
    // Generates three levels from the same seed each time and returns the levels written, with the
    // printed log in the second argument. The two runs differ only in one staged failure, so any
    // difference between their levels comes from the retry. ASSERT macros need a void function,
    // hence the EXPECTs in here.
    auto run = [](bool failSecondOnce, std::string& log) {
        TempFolder dir;
        GenerateOptions o;
        o.seed = 7;
        o.count = 3;
        o.out = dir.Path();
        o.prover = [&](std::vector<LevelProof>& proofs) {
            for (LevelProof& p : proofs) {
                EXPECT_TRUE(fs::exists(p.folder + "/settings/LevelSet.json")) << p.folder;
                // Places and attempts count from 0, so "1-0" is the second level's first try; its
                // later tries have another number and pass.
                const bool fail = failSecondOnce && p.folder.ends_with("/1-0");
                p.expertWon = !fail;
                // The low end of the place's band (its folder is "PLACE-ATTEMPT"), which
                // proves.
                const int place = std::stoi(fs::path(p.folder).filename().string());
                double lo = 0, hi = 1;
                crewrun::ProofBand(place, 3, lo, hi);
                p.casualRate = lo;
            }
        };
        std::ostringstream out, err;
        EXPECT_EQ(crewrun::GenerateLevels(o, out, err), 0) << err.str();
        log = out.str();
        return ReadJson(dir.File("levels.json"))["levels"];
    };
    std::string accepted, retried;
    const json first = run(false, accepted);
    const json second = run(true, retried);
    // rfind from position 0 can match only at the very start of the text; what follows this prefix
    // is left unchecked.
    EXPECT_EQ(accepted.rfind("made 3 levels (3 proofs) in ", 0), 0u) << accepted;
    EXPECT_NE(retried.find("Made0002: seed 0 did not prove (expert did not win, casual 80%); "
                           "next seed\n"),
              std::string::npos)
        << retried;
    // The failed try is proved again under a new seed, so three levels take four proofs. The 80%
    // reported above is the low end of the middle place's band, halfway between 0.95 and 0.65.
    EXPECT_NE(retried.find("made 3 levels (4 proofs)"), std::string::npos) << retried;
    // Only the retried place changes. Its neighbours keep their content, and the name stays
    // Made0002 because it follows the place and not the attempt.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[1]);
    EXPECT_EQ(second[1]["name"], "Made0002");
    EXPECT_EQ(second[2], first[2]);
}

// The same seed gives the same files, whole or in slices; they check clean and the expert
// wins every one.
TEST(CrewrunLevels, GeneratedLevelsAreStableCheckedAndWon) {
    TempFolder dir;
    for (const char* out : {"a", "b"}) {
        const auto r = RunCrewrun({"levels", "--generate", "--seed", "7", "--count", "5", "--out",
                                   dir.File(out), "--jobs", "4"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // The second of two slices of five levels holds places 3 to 5. They keep the names and bytes
    // they have in the whole set, and Made0002 belongs to the other slice.
    const auto slice = RunCrewrun({"levels", "--generate", "--seed", "7", "--count", "5", "--out",
                                   dir.File("s"), "--shard", "2/2"});
    ASSERT_EQ(slice.exitCode, 0) << slice.err;
    for (const auto& f : fs::recursive_directory_iterator(dir.File("a"))) {
        // The iterator also returns the folders themselves, which have no content to compare.
        if (!f.is_regular_file()) continue;
        const std::string rel = fs::relative(f.path(), dir.File("a")).string();
        EXPECT_EQ(TempFolder::Read(f.path().string()), TempFolder::Read(dir.File("b/").append(rel)))
            << rel;
    }
    for (const char* scene : {"Made0003", "Made0004", "Made0005"}) {
        const std::string file = std::string("/scenes/").append(scene).append(".json");
        EXPECT_EQ(TempFolder::Read(dir.File("s" + file)), TempFolder::Read(dir.File("a" + file)));
    }
    EXPECT_FALSE(fs::exists(dir.File("s/scenes/Made0002.json")));

    const auto check = RunCrewrun({"check", "--levels", dir.File("a")});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    const auto bot =
        RunCrewrun({"bot", "--levels", dir.File("a"), "--all", "--report", dir.File("r.json")});
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    const json report = ReadJson(dir.File("r.json"));
    // One row for each generated level, so a level the bot skipped would show up here.
    ASSERT_EQ(report.size(), 5u);
    for (const json& row : report)
        EXPECT_TRUE(row["won"].get<bool>()) << row.dump();
}

}  // namespace
