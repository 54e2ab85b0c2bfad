/*
 * Measures how hard levels are by playing each with many seeds in child processes and tallying the
 * reports they write. MeasureDifficulty checks the request, splits every level's seeds into
 * slices, runs one child per slice, then folds the reports into one row per level. The slices and
 * children lists run in parallel by index, which ties a bad report to its child's error text. The
 * reports live in a temporary folder that lasts only as long as the call.
 */
#include "app/crewrun/BotProving.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/crewrun/BotJobs.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/ScopeExit.h"
#include "platform/data/JsonFile.h"

namespace crewrun {
namespace {

// A share of one level's seeds for one child.
struct Slice {
    int level = 0;
    int firstSeed = 1;
    int count = 0;
    // Path of the JSON file the child is told to write, read back once the children have run.
    std::string report;
};

}  // namespace

// On failure, error is set and rows may already hold the levels tallied before the bad one.
bool MeasureDifficulty(const DifficultyRequest& request, std::vector<LevelDifficulty>& rows,
                       std::string& error) {
    namespace fs = std::filesystem;
    rows.clear();
    std::vector<std::string> scenes;
    if (!ReadLevelSet(request.assets, scenes, error)) return false;
    std::vector<int> levels = request.levels;
    if (levels.empty())
        for (int l = 1; l <= int(scenes.size()); ++l)
            levels.push_back(l);
    // Level numbers are one-based; checking them before any child starts also makes the scenes[l -
    // 1] lookup below valid.
    for (int l : levels)
        if (l < 1 || l > int(scenes.size())) {
            error = "level " + std::to_string(l) + ": the set has " +
                    std::to_string(scenes.size()) + " levels";
            return false;
        }
    // Also keeps the upper bound of the perLevel clamp from falling below its lower bound of 1.
    if (request.runs < 1) {
        error = "at least one run per level";
        return false;
    }
    const int jobs =
        request.jobs > 0 ? request.jobs : std::max(1, int(std::thread::hardware_concurrency()));

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "crewrun-difficulty-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so pattern holds the real folder name
    // only after this call.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the runs' reports";
        return false;
    }
    const fs::path dir = pattern;
    // Covers the early error returns as well, so whatever is needed from the reports must be
    // copied out before returning.
    const ScopeExit cleanUp([&] { fs::remove_all(dir, ec); });

    // Enough slices to keep every job busy, none smaller than it needs to be.
    const int perLevel =
        std::clamp((2 * jobs + int(levels.size()) - 1) / int(levels.size()), 1, request.runs);
    // perLevel is two slices per job shared over the levels, rounded up: 8 jobs and 3 levels give
    // (16 + 2) / 3 = 6, or 4 if only 4 runs are asked for.
    std::vector<Slice> slices;
    std::vector<ChildRun> children;
    for (int l : levels) {
        for (int k = 0; k < perLevel; ++k) {
            Slice s;
            s.level = l;
            // Both ends come from the same rounded-down product, so slices meet without gaps or
            // overlaps. With 10 runs in 4 slices the first seeds are 1, 3, 6 and 8 and the counts
            // 2, 3, 2 and 3. The seeds covered are 1 to runs however many jobs there are.
            s.firstSeed = 1 + request.runs * k / perLevel;
            s.count = request.runs * (k + 1) / perLevel - request.runs * k / perLevel;
            if (s.count == 0) continue;
            std::string name = "level";
            name.append(std::to_string(l)).append("-").append(std::to_string(k)).append(".json");
            s.report = (dir / name).string();
            ChildRun child;
            child.args = {"bot",
                          "--level",
                          std::to_string(l),
                          "--skill",
                          request.skill,
                          "--seed",
                          std::to_string(s.firstSeed),
                          "--repeat",
                          std::to_string(s.count),
                          "--report",
                          s.report,
                          "--assets",
                          request.assets,
                          "--mode",
                          request.mode == BotMode::Win ? "win" : "crash",
                          "--size",
                          std::to_string(request.width) + "x" + std::to_string(request.height)};
            // Push to both lists together; the tally uses one index for both.
            children.push_back(std::move(child));
            slices.push_back(std::move(s));
        }
    }
    // No outcome is checked here; a child that failed shows up below through its report.
    RunChildren(children, jobs, request.program);

    for (int l : levels) {
        LevelDifficulty row;
        row.level = l;
        row.scene = scenes[size_t(l - 1)];
        double followers = 0.0;
        for (size_t i = 0; i < slices.size(); ++i) {
            const Slice& s = slices[i];
            if (s.level != l) continue;
            std::string seeds = "level " + std::to_string(l) + ", seeds " +
                                std::to_string(s.firstSeed) + ".." +
                                std::to_string(s.firstSeed + s.count - 1);
            const auto report = platform::JsonFile::Read(s.report, s.report);
            // A report must hold exactly one entry per seed, since a short one would skew the
            // rates without notice.
            if (!report || !report.Value().is_array() || int(report.Value().size()) != s.count) {
                error = seeds + ": the runs did not all end";
                if (!children[i].err.empty()) error += ":\n" + children[i].err;
                while (!error.empty() && error.back() == '\n')
                    error.pop_back();
                return false;
            }
            for (const auto& run : report.Value()) {
                ++row.runs;
                // A run that lacks the field counts as a loss.
                const bool won = run.value("won", false);
                if (won) {
                    ++row.wins;
                } else {
                    // The cause is matched by name; a missing or unknown name is counted under
                    // Other, so the losses still add up to runs minus wins.
                    const std::string cause = run.value("cause", std::string("other"));
                    int c = int(LossCause::Other);
                    for (int k = 0; k < kLossCauses; ++k)
                        if (LossCauseName(LossCause(k)) == cause) c = k;
                    ++row.losses[size_t(c)];
                }
                // Summed over won and lost runs alike, so the mean below is per run, not per win.
                followers += run.value("followers", 0);
            }
        }
        row.meanFollowers = row.runs > 0 ? followers / row.runs : 0.0;
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace crewrun
