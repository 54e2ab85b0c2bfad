#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace crewrun {

/// How well the autopilot plays: a player's reaction time, the wobble of their finger and how
/// far down the track they look. The expert is the perfect pilot: no delay, no wobble, the
/// whole track planned at the start.
struct BotSkill {
    std::string_view name;
    /// How late the pilot acts on what it sees, game seconds.
    double reactionSeconds = 0.0;
    /// Steering error, world units across the track (the spread of a slow random drift).
    double wobble = 0.0;
    /// How long the drift takes to change its mind, game seconds.
    double wobbleSeconds = 1.0;
    /// How far ahead the pilot sees, in seconds of running; 0 means the whole track.
    double lookAheadSeconds = 0.0;

    bool Perfect() const {
        return reactionSeconds == 0.0 && wobble == 0.0 && lookAheadSeconds == 0.0;
    }
};

/// The skills `crewrun bot --skill` knows, weakest first.
std::span<const BotSkill> BotSkills();
/// The skill called `name`, if there is one.
std::optional<BotSkill> FindBotSkill(std::string_view name);
/// "novice|casual|expert", for help and error texts.
std::string BotSkillNames();

/// The pilot's own random numbers: seeded per run and apart from the game's generator, so a
/// skill's wobble never changes what the level does with its own draws.
class BotRandom {
public:
    explicit BotRandom(uint64_t seed) : state_(seed ^ 0x5eedb07c0ffee123ull) {}
    /// Uniform in [0, 1).
    double Uniform();
    /// Standard normal.
    double Normal();

private:
    uint64_t state_;
};

}  // namespace crewrun
