#pragma once

#include <string>
#include <vector>

#include "app/crewrun/BotDifficulty.h"
#include "app/crewrun/BotPlan.h"

namespace crewrun {

/// How hard levels are for a skill, measured by playing each one many times.
///
/// For other commands (the level generator proves its levels with it): call
/// MeasureDifficulty in-process. It plays in child processes of crewrun itself, each one
/// `crewrun bot --level L --skill S --seed FIRST --repeat COUNT --report FILE --assets ROOT`,
/// whose report (one entry per run, with "won", "followers", "seed" and, for a lost run,
/// "cause") it sums up; that command line is the contract for a caller outside crewrun.
/// Run r of a level uses seed r (1..runs) for the game and for the pilot, so the same
/// request gives the same rows on any number of jobs.
struct DifficultyRequest {
    /// Asset root holding the level set (a LevelOverlay's root for a level folder).
    std::string assets;
    /// One-based levels of the set to play; empty: every level.
    std::vector<int> levels;
    std::string skill = "casual";
    int runs = 20;
    /// Processes at once; 0: the machine's cores.
    int jobs = 0;
    BotMode mode = BotMode::Win;
    int width = 1080, height = 1920;
    /// The crewrun executable the runs use; empty: this program.
    std::string program;
};

/// One row per level, in set order. False with `error` (the level, seeds and the child's
/// message) when a run could not be played to its end.
bool MeasureDifficulty(const DifficultyRequest& request, std::vector<LevelDifficulty>& rows,
                       std::string& error);

}  // namespace crewrun
