#pragma once

#include <string>
#include <vector>

namespace crewrun {

/// A look a level takes: its sky, its ground, track and obstacle pieces (restyled copies of
/// the level pieces under templates/level/<name>/) and the props beside the track.
struct LevelTheme {
    std::string name;
    /// Sky colour above the horizon unless the level gives its own, and at the horizon.
    std::string sky;
    std::string horizon;
    /// Pieces this theme restyles; the others are the common ones.
    std::vector<std::string> restyled;
    /// Props scattered beside the track, drawn with equal chance, and the share of them
    /// that are rocks (the theme's Rock piece) instead.
    std::vector<std::string> props;
    float rockShare = 0.3f;
    /// The piece a level of this theme uses for `piece`: "<theme>/<piece>" when restyled.
    std::string Piece(const std::string& piece) const;
};

/// Every theme, in the order the documents list them; the first is the default.
const std::vector<LevelTheme>& LevelThemes();
/// The theme called `name`; the default one when none is.
const LevelTheme& FindLevelTheme(const std::string& name);

}  // namespace crewrun
