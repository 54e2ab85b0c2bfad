#include "app/crewrun/BotSkill.h"

#include <cmath>

namespace crewrun {
namespace {

// Reaction times of people tracking a moving target are a quarter to half a second; a
// novice also looks only a little way ahead, so it sees trouble late.
constexpr BotSkill kSkills[] = {
    {"novice", 0.8, 0.9, 0.8, 0.7},
    {"casual", 0.5, 0.6, 0.8, 1.0},
    {"expert", 0.0, 0.0, 1.0, 0.0},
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
