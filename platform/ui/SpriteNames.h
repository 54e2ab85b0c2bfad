#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

/// The colour-variant naming rule over the sprites of the SpriteTable.
///
/// Base sprites are drawn white (or in fixed colours of their own, such as the kit's icons
/// and words) so an image's colour tints them. A name "<base>_<colour>" (for instance
/// "panel_rounded_blue", "button_rounded_pink") names the base sprite tinted with a palette
/// colour, so templates can pick colour variants by sprite name alone:
///   blue, green, grey (gray), pink, orange, purple, yellow, red, white, black.
class SpriteNames {
public:
    /// Every base sprite name (the SpriteTable's), sorted.
    static const std::vector<std::string_view>& Base();
    /// True for a base name.
    static bool IsBase(std::string_view name);
    /// Splits `name` into a base sprite and a tint: a base name gives itself and white;
    /// "<base>_<colour>" gives the base and the palette colour. False (outputs untouched)
    /// when neither rule yields a base name.
    static bool Resolve(std::string_view name, std::string_view& base, Color& tint);
    /// The palette colour for a suffix such as "blue"; false when unknown.
    static bool PaletteColor(std::string_view colourName, Color& out);
    /// The palette's colour names.
    static std::vector<std::string_view> PaletteNames();
};

}  // namespace platform
