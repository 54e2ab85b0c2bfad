#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"

namespace crewrun {

/// Most errors reported for one description; the rest are counted.
inline constexpr size_t kMaxLevelErrors = 20;

/// What a level description may name that lives outside it.
struct LevelVocabulary {
    /// Entries of settings/ColorSettings: a pool's colour is 0 (each follower its own) up to
    /// this minus one.
    int colors = 5;
    /// Theme names a level may take.
    std::vector<std::string> themes;
};

/// Checks a whole level description ({"levels": [...]}, see docs/LEVELS.md) before anything
/// is built from it: every key known, every value of its kind and in its range, names safe
/// as file names and unique, and items placed where they can work. Appends one error per
/// mistake (at most kMaxLevelErrors, then one saying how many more) naming `file`, the JSON
/// pointer and the level. True when there were none.
bool CheckLevelDescription(const nlohmann::json& description, const std::string& file,
                           const LevelVocabulary& vocabulary,
                           std::vector<platform::DataError>& errors);

/// Reads the description at `path` (named `display` in errors) with the data loader's limits
/// and checks it against the vocabulary of the asset root `assets`. False with `errors`.
bool ReadLevelDescription(const std::string& path, const std::string& display,
                          const std::string& assets, nlohmann::json& description,
                          std::vector<platform::DataError>& errors);

/// Whether `name` may name a level: it becomes the scene's file name, so letters, digits,
/// '_' and '-' only, starting with a letter, at most 64 characters.
bool IsSafeLevelName(const std::string& name);

}  // namespace crewrun
