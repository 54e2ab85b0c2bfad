/*
 * Composes a slice of a level set and keeps only levels whose measured win rates fit their place
 * in it. A candidate goes from a mixed seed through composing, checking and scene writing into a
 * one-level folder of its own, where expert and casual bot runs leave JSON reports. Those reports
 * decide whether the candidate is kept or its next attempt is composed in the following round. The
 * output folder is written only after every place of the slice has a proven level, so a place that
 * runs out of attempts ends the run with nothing written there.
 */
#include "app/crewrun/LevelGenerate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/crewrun/BotJobs.h"
#include "app/crewrun/LevelCheck.h"
#include "app/crewrun/LevelComposer.h"
#include "app/crewrun/LevelPiece.h"
#include "app/crewrun/LevelTheme.h"
#include "app/crewrun/LevelWriter.h"
#include "platform/data/JsonFile.h"

namespace crewrun {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Place and attempt are offset by one so that a zero still contributes to the mix. The place is
// the one in the whole set, so a place meets the same sequence of seeds whichever slice makes it.
uint64_t Mix(uint64_t seed, uint64_t place, uint64_t attempt) {
    uint64_t z = seed * 0x9e3779b97f4a7c15ULL ^ (place + 1) * 0xbf58476d1ce4e5b9ULL ^
                 (attempt + 1) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z;
}

// One-based and at least four digits: place 0 gives Made0001. Numbering by place in the whole set
// keeps names from different slices apart.
std::string PlaceName(int place) {
    char name[16];
    std::snprintf(name, sizeof name, "Made%04d", place + 1);
    return name;
}

// An error creating the directory is not checked here; the file then fails to open and the stream
// reports false.
bool WriteText(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream w(file, std::ios::binary | std::ios::trunc);
    w << text;
    return bool(w);
}

// One level being made: its place, the attempt and what it came to.
struct Candidate {
    // Zero-based in the whole set, not within the slice.
    int place = 0;
    int attempt = 0;
    json level;
    std::string sceneText;
    fs::path work;
    bool done = false;
};

// The scene of a composed level, or empty when the description does not pass the check.
std::string SceneOf(const json& level, const std::string& assets) {
    std::vector<platform::DataError> errors;
    LevelVocabulary vocabulary;
    for (const LevelTheme& t : LevelThemes())
        vocabulary.themes.push_back(t.name);
    (void)assets;
    if (!CheckLevelDescription(json{{"levels", {level}}}, "composed", vocabulary, errors))
        return {};
    nlohmann::ordered_json scene;
    std::string error;
    if (!WriteLevelScene(level, scene, error)) return {};
    return LevelFileText(scene);
}

double WinRate(const fs::path& report, bool& ok);

// The expert's one run and the casual pilot's seeded runs, on the level folder alone.
void Prove(std::vector<LevelProof>& proofs, const GenerateOptions& o) {
    std::vector<ChildRun> runs;
    for (const LevelProof& p : proofs) {
        std::vector<std::string> common = {"bot", "--levels", p.folder, "--all"};
        if (!o.assets.empty()) common.insert(common.end(), {"--assets", o.assets});
        std::vector<std::string> expert = common, casual = common;
        expert.insert(expert.end(), {"--report", p.folder + "/expert.json"});
        // Each casual child plays its runs one at a time, because the parallelism comes from
        // running o.jobs children at once.
        casual.insert(casual.end(), {"--skill", "casual", "--runs", std::to_string(o.runs),
                                     "--jobs", "1", "--report", p.folder + "/casual.json"});
        runs.push_back({expert});
        runs.push_back({casual});
    }
    RunChildren(runs, o.jobs, o.program);
    for (LevelProof& p : proofs) {
        bool ok = false;
        // The call must stay left of `ok`, which it sets; swapped, the stale value would be
        // tested.
        p.expertWon = WinRate(p.folder + "/expert.json", ok) == 1.0 && ok;
        const double casual = WinRate(p.folder + "/casual.json", ok);
        // -1 keeps a failed run apart from a pilot that lost every run, which is a valid 0.
        p.casualRate = ok ? casual : -1;
    }
}

// A report counts only as an array of exactly one row, matching the one-level folder. The row's
// winRate is preferred; without it, `won` becomes 1 or 0. On failure the result is also 0, so
// callers must look at `ok`.
double WinRate(const fs::path& report, bool& ok) {
    const auto file = platform::JsonFile::Read(report.string(), report.string());
    ok = file && file.Value().is_array() && file.Value().size() == 1;
    if (!ok) return 0;
    const json& row = file.Value()[0];
    if (row.contains("winRate")) return row.value("winRate", 0.0);
    return row.value("won", false) ? 1.0 : 0.0;
}

}  // namespace

void ProofBand(int place, int count, double& lo, double& hi) {
    const double t = count > 1 ? double(place) / double(count - 1) : 0.0;
    // The level set's curve: 95-100% for the first, falling evenly to 65-80% for the last.
    // A band 15 points wide falling along the set keeps any two neighbours within 15
    // points, so a generated set keeps the curve's rules however its slices are joined.
    lo = 0.95 - 0.3 * t;
    // With five levels, place 2 has t = 0.5 and the band 0.80 to 0.95. The cap at 1 narrows bands
    // in the first third of the set, where lo is above 0.85.
    hi = std::min(1.0, lo + 0.15);
}

int GenerateLevels(const GenerateOptions& o, std::ostream& out, std::ostream& err) {
    // Rounding both ends the same way makes slices meet without gap or overlap: 10 levels in 3
    // shards give places 0-2, 3-5 and 6-9. The 64-bit product keeps a large count from
    // overflowing.
    const int first = int(int64_t(o.count) * (o.shard - 1) / o.shards);
    const int last = int(int64_t(o.count) * o.shard / o.shards);
    std::error_code ec;
    // The process id keeps shards running side by side on one machine out of each other's folders.
    const fs::path work =
        fs::temp_directory_path(ec) / ("crewrun-generate-" + std::to_string(::getpid()));
    fs::remove_all(work, ec);

    std::vector<Candidate> made;
    for (int p = first; p < last; ++p)
        made.push_back({p, 0, {}, {}, {}, false});
    int tried = 0;
    for (;;) {
        // These pointers into `made` stay valid because it is never resized after being filled
        // above.
        std::vector<Candidate*> open;
        for (Candidate& c : made)
            if (!c.done) open.push_back(&c);
        if (open.empty()) break;
        std::vector<LevelProof> proofs;
        std::vector<Candidate*> proving;
        for (Candidate* c : open) {
            // A description that fails the check is skipped like a failed proof.
            while (c->attempt < o.attempts) {
                c->level = ComposeLevel(Mix(o.seed, uint64_t(c->place), uint64_t(c->attempt)),
                                        c->place, o.count, PlaceName(c->place));
                c->sceneText = SceneOf(c->level, o.assets);
                if (!c->sceneText.empty()) break;
                ++c->attempt;
            }
            if (c->attempt >= o.attempts) {
                err << "crewrun levels: no seed of " << o.attempts << " made a level for place "
                    << c->place + 1 << " that proves\n";
                fs::remove_all(work, ec);
                return 1;
            }
            c->work = work / Cat(c->place, "-", c->attempt);
            const std::string name = PlaceName(c->place);
            if (!WriteText(c->work / "scenes" / (name + ".json"), c->sceneText) ||
                !WriteText(c->work / "settings/LevelSet.json", LevelSetText({name}))) {
                err << "crewrun levels: cannot write the proof files under '" << work.string()
                    << "'\n";
                fs::remove_all(work, ec);
                return 1;
            }
            // `proofs` and `proving` grow together, and results are matched by index below, so a
            // prover must keep the entries' number and order.
            proofs.push_back({c->work.string()});
            proving.push_back(c);
        }
        if (o.prover) {
            o.prover(proofs);
        } else {
            Prove(proofs, o);
        }
        for (size_t i = 0; i < proving.size(); ++i) {
            Candidate& c = *proving[i];
            const LevelProof& proof = proofs[i];
            double lo = 0, hi = 1;
            ProofBand(c.place, o.count, lo, hi);
            ++tried;
            // The tolerance admits rates lying exactly on a band's edge despite rounding: with 20
            // runs, the first place accepts 19 wins, 0.95. A failed casual run's -1 is below every
            // band.
            c.done =
                proof.expertWon && proof.casualRate >= lo - 1e-9 && proof.casualRate <= hi + 1e-9;
            if (!c.done) {
                out << PlaceName(c.place) << ": seed " << c.attempt << " did not prove (expert "
                    << (proof.expertWon ? "won" : "did not win") << ", casual "
                    << (proof.casualRate >= 0
                            ? std::to_string(int(std::lround(proof.casualRate * 100))) + "%"
                            : std::string("failed"))
                    << "); next seed\n";
                ++c.attempt;
            }
            // The folder can go whatever the outcome, since the candidate holds its description
            // and scene text in memory.
            fs::remove_all(c.work, ec);
        }
    }
    fs::remove_all(work, ec);

    std::vector<std::string> names;
    json levels = json::array();
    const fs::path root(o.out);
    for (const Candidate& c : made) {
        names.push_back(PlaceName(c.place));
        levels.push_back(c.level);
        if (!WriteText(root / "scenes" / (names.back() + ".json"), c.sceneText)) {
            err << "crewrun levels: cannot write '" << (root / "scenes").string() << "'\n";
            return 1;
        }
    }
    std::string description = "{\"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i)
        description += "  " + levels[i].dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    description += "]}\n";
    if (!WriteText(root / "settings/LevelSet.json", LevelSetText(names)) ||
        !WriteText(root / "levels.json", description)) {
        err << "crewrun levels: cannot write into '" << o.out << "'\n";
        return 1;
    }
    out << "made " << made.size() << " levels (" << tried << " proofs) in " << o.out << "\n";
    return 0;
}

}  // namespace crewrun
