#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace crewrun {

/// How well the autopilot plays, as a person steering with one finger: how late they act on
/// something new, how far down the track they look, how far their finger misses where they
/// aim and drifts, and how soon they put a miss right. The expert is the perfect pilot: all
/// zero, the whole track planned at the start. Every draw comes from the run's seed.
struct BotSkill {
    std::string_view name;
    /// Reaction to something coming into view, game seconds: each new pool, obstacle or
    /// pick-up is acted on after a delay drawn evenly from this range.
    double reactionMin = 0.0;
    double reactionMax = 0.0;
    /// How far ahead the pilot sees, in seconds of running; 0 means the whole track.
    double lookAheadSeconds = 0.0;
    /// Over- and undershoot: each finger move lands at its aim times a gain drawn around 1
    /// with this spread (0.2: a fifth of the move too far or too short is common).
    double aimError = 0.0;
    /// How long the finger takes to get where it aims, game seconds (the time constant).
    double fingerSeconds = 0.0;
    /// A slow drift of the finger while nothing asks for a move: spread in world units
    /// across the track, and how long it takes to change its mind.
    double drift = 0.0;
    double driftSeconds = 1.0;
    /// How soon after a move the pilot sees the crew off its aim and puts it right.
    double correctionSeconds = 0.0;
    /// The chance a correction comes late, and how much later.
    double lateChance = 0.0;
    double lateSeconds = 0.0;

    bool Perfect() const {
        return reactionMax == 0.0 && lookAheadSeconds == 0.0 && aimError == 0.0 &&
               fingerSeconds == 0.0 && drift == 0.0 && correctionSeconds == 0.0;
    }
};

/// The skills `crewrun bot --skill` knows, weakest first.
std::span<const BotSkill> BotSkills();
/// The skill called `name`, if there is one.
std::optional<BotSkill> FindBotSkill(std::string_view name);
/// "novice|casual|expert", for help and error texts.
std::string BotSkillNames();

/// The pilot's own random numbers: seeded per run and apart from the game's generator, so a
/// skill's misses never change what the level does with its own draws.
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
