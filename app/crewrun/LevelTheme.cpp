/*
 * Holds the fixed table of themes and looks them up by name. The table is built on first use and
 * lives until the program ends, so references to its entries can be kept.
 */
#include "app/crewrun/LevelTheme.h"

#include <algorithm>

namespace crewrun {

std::string LevelTheme::Piece(const std::string& piece) const {
    const bool own = std::find(restyled.begin(), restyled.end(), piece) != restyled.end();
    // Desert turns "Rock" into "desert/Rock", while meadow restyles nothing and gets plain "Rock".
    return own ? name + "/" + piece : piece;
}

const std::vector<LevelTheme>& LevelThemes() {
    static const std::vector<std::string> kRestyled = {
        "TrackTileA", "TrackTileB", "Grass",   "Rock",       "Block",
        "Slider",     "Spinner",    "Swinger", "SwingerArm", "TrapBlock"};
    static const std::vector<LevelTheme> themes = {
        {"meadow", "#8fd8ff", "#e4f6ff", {}, {"TreeA", "TreeB"}, 0.3f},
        {"desert", "#ffc98a", "#fff0d6", kRestyled, {"desert/Cactus"}, 0.45f},
        {"snow", "#b4c8ff", "#f2f6ff", kRestyled, {"snow/Pine"}, 0.25f},
    };
    return themes;
}

const LevelTheme& FindLevelTheme(const std::string& name) {
    for (const LevelTheme& t : LevelThemes())
        if (t.name == name) return t;
    // An empty or unknown name ends up here and gives meadow, so callers need no check.
    return LevelThemes().front();
}

}  // namespace crewrun
