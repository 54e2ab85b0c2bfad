#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/BotLosses.h"

namespace crewrun {

/// How one level went over many runs of one skill: the rows of `crewrun bot --runs`.
struct LevelDifficulty {
    int level = 0;  // one-based place in the level set
    std::string scene;
    int runs = 0;
    int wins = 0;
    /// Followers left at the end, over all runs (a lost run ends with none).
    double meanFollowers = 0.0;
    /// Lost runs by the cause that emptied the crew (indexed by LossCause).
    std::array<int, kLossCauses> losses{};

    double WinRate() const { return runs > 0 ? double(wins) / double(runs) : 0.0; }
};

/// The rules a level set's curve for the casual skill must meet: level 1 won at least 95% of
/// the time, no level below 40%, and no level more than 15 points harder than the one after
/// it. One line per broken rule ("level 4: won 30% of runs, below 40%"); none when all hold.
/// Shared by the difficulty test and the level tuning, so both judge alike.
std::vector<std::string> CurveRuleFailures(const std::vector<LevelDifficulty>& levels);

/// The report: an array of {"level", "scene", "runs", "wins", "winRate", "meanFollowers",
/// "losses": {"gate", "obstacle", "fall", "other"}}.
nlohmann::ordered_json DifficultyJson(const std::vector<LevelDifficulty>& levels);
/// Reads a report back; false with `error` naming the entry and key when it is not one.
bool ReadDifficultyJson(const nlohmann::json& report, std::vector<LevelDifficulty>& levels,
                        std::string& error);

/// The curve as an SVG picture: a bar per level for its win rate, a line for the mean
/// survivors, the 40% floor marked; `title` above it.
std::string DifficultySvg(const std::vector<LevelDifficulty>& levels, std::string_view title);

}  // namespace crewrun
