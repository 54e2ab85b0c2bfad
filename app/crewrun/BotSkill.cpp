#include "app/crewrun/BotSkill.h"

#include <cmath>

namespace crewrun {
namespace {

// Figures for a person holding a phone in one hand and steering with a thumb.
constexpr BotSkill kSkills[] = {
    {
        .name = "novice",
        // New to the game: half a second or more before a thumb acts on what appears.
        .reactionMin = 0.40,
        .reactionMax = 0.65,
        // Watches the crew more than the track: sees a little under a second ahead.
        .lookAheadSeconds = 0.8,
        // No feel yet for how far a drag moves the crew: a third of a move off is common.
        .aimError = 0.35,
        // A hesitant thumb takes a quarter of a second to get there.
        .fingerSeconds = 0.25,
        // The resting thumb wanders most of a follower's width.
        .drift = 0.35,
        .driftSeconds = 1.2,
        // Notices a miss late, and one time in three later still.
        .correctionSeconds = 0.8,
        .lateChance = 0.35,
        .lateSeconds = 1.0,
    },
    {
        .name = "casual",
        // A player who knows the game reacts to something new in a quarter to 0.4 s.
        .reactionMin = 0.25,
        .reactionMax = 0.40,
        // Reads the track about a second ahead of the crew.
        .lookAheadSeconds = 1.0,
        // Drags overshoot or stop short by a fifth of the move.
        .aimError = 0.2,
        // A quick thumb flick, about a sixth of a second.
        .fingerSeconds = 0.16,
        // A resting thumb creeps by about a quarter unit over a second or two.
        .drift = 0.25,
        .driftSeconds = 1.5,
        // Sees the crew off its aim after about half a second; one time in six later.
        .correctionSeconds = 0.5,
        .lateChance = 0.15,
        .lateSeconds = 0.8,
    },
    // The perfect pilot: plans the whole track and steers it exactly.
    {.name = "expert"},
};

}  // namespace

std::span<const BotSkill> BotSkills() {
    return kSkills;
}

std::optional<BotSkill> FindBotSkill(std::string_view name) {
    for (const BotSkill& s : kSkills)
        if (s.name == name) return s;
    return std::nullopt;
}

std::string BotSkillNames() {
    std::string out;
    for (const BotSkill& s : kSkills) {
        if (!out.empty()) out += '|';
        out += s.name;
    }
    return out;
}

double BotRandom::Uniform() {
    // splitmix64: the same numbers on every platform and compiler.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return double(z >> 11) * 0x1.0p-53;
}

double BotRandom::Normal() {
    const double u = 1.0 - Uniform();  // (0, 1]
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

}  // namespace crewrun
