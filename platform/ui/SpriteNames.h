#pragma once

#include <span>
#include <string_view>

#include "platform/math/Color.h"

namespace platform {

/// The sprites the UI atlas is expected to hold, and the colour-variant naming rule.
///
/// Base sprites are drawn white (or in their own fixed colours for icons, emoticons and
/// words) so an image's colour tints them. A name "<base>_<colour>" (for instance
/// "panel_rounded_blue", "button_rounded_pink") names the base sprite tinted with a palette
/// colour, so templates can pick colour variants by sprite name alone:
///   blue, green, grey (gray), pink, orange, purple, yellow, red, white, black.
class SpriteNames {
public:
    /// Every base sprite name the UI code may use:
    ///  shapes: white, panel_rounded, panel_squared, panel_rounded_outline, button_rounded,
    ///   button_squared, circle, circle_outline, dot, star, star_empty, hand, arrow,
    ///   bar_rounded, bar_squared, bar_fill_rounded, bar_fill_squared, spike, glow,
    ///   gradient_vertical;
    ///  icons: icon_coin, icon_pause, icon_play, icon_restart, icon_vibration_on,
    ///   icon_vibration_off, icon_close, icon_check, icon_settings, icon_eye;
    ///  emoticons: emoji_happy, emoji_love, emoji_cool, emoji_sad, emoji_cry, emoji_dizzy;
    ///  praise words: word_great, word_fantastic, word_awesome, word_bravo, word_completed.
    static std::span<const std::string_view> Base();
    /// True for a base name.
    static bool IsBase(std::string_view name);
    /// Splits `name` into a base sprite and a tint: a base name gives itself and white;
    /// "<base>_<colour>" gives the base and the palette colour. False (outputs untouched)
    /// when neither rule yields a base name.
    static bool Resolve(std::string_view name, std::string_view& base, Color& tint);
    /// The palette colour for a suffix such as "blue"; false when unknown.
    static bool PaletteColor(std::string_view colourName, Color& out);
};

}  // namespace platform
