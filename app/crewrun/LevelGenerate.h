#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace crewrun {

/// One composed level to prove: the folder holding it as a one-level set, and what the
/// proof found.
struct LevelProof {
    std::string folder;
    bool expertWon = false;
    /// The casual pilot's win rate; negative when its run failed.
    double casualRate = -1;
};

/// Proves every entry (by default: the autopilot in child processes, `jobs` at once).
using LevelProver = std::function<void(std::vector<LevelProof>& proofs)>;

/// What `crewrun levels --generate` is asked for.
struct GenerateOptions {
    uint64_t seed = 1;
    int count = 1;
    std::string out;
    std::string assets;
    int jobs = 1;
    /// This run makes slice `shard` (1-based) of `shards` equal slices of the count.
    int shard = 1;
    int shards = 1;
    /// Casual runs a proof plays.
    int runs = 20;
    /// Seeds tried for one place before giving up on it.
    int attempts = 40;
    /// Empty: the autopilot.
    LevelProver prover;
    /// The crewrun the proofs run (empty: this program; a benchmark names the real one).
    std::string program;
};

/// The casual pilot's win-rate band, [lo, hi], a level at `place` (0-based) of `count`
/// must fall in: 95-100% for the first, falling evenly to 65-80% for the last.
void ProofBand(int place, int count, double& lo, double& hi);

/// Composes the slice's levels, proves each (the expert wins it and the casual pilot's win
/// rate over `runs` seeded runs falls in its band; otherwise the next seed is tried) and
/// writes `out`/scenes/MadeNNNN.json, `out`/settings/LevelSet.json and `out`/levels.json.
/// 0 on success; 1 with the reason on `err`.
int GenerateLevels(const GenerateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace crewrun
