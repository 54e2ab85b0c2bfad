#include "platform/ui/SpriteNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

constexpr auto kBase = std::to_array<std::string_view>({
    "white",
    "panel_rounded",
    "panel_squared",
    "panel_rounded_outline",
    "button_rounded",
    "button_squared",
    "circle",
    "circle_outline",
    "dot",
    "star",
    "star_empty",
    "hand",
    "arrow",
    "bar_rounded",
    "bar_squared",
    "bar_fill_rounded",
    "bar_fill_squared",
    "spike",
    "glow",
    "gradient_vertical",
    "icon_coin",
    "icon_pause",
    "icon_play",
    "icon_restart",
    "icon_vibration_on",
    "icon_vibration_off",
    "icon_close",
    "icon_check",
    "icon_settings",
    "icon_eye",
    "emoji_happy",
    "emoji_love",
    "emoji_cool",
    "emoji_sad",
    "emoji_cry",
    "emoji_dizzy",
    "word_great",
    "word_fantastic",
    "word_awesome",
    "word_bravo",
    "word_completed",
});

// Flat UI colours, picked to read well on white text and on a dimmed game.
constexpr std::array<std::pair<std::string_view, Color>, 11> kPalette = {{
    {"blue", Color(0.20f, 0.55f, 0.95f, 1.0f)},
    {"green", Color(0.30f, 0.80f, 0.40f, 1.0f)},
    {"grey", Color(0.60f, 0.62f, 0.66f, 1.0f)},
    {"gray", Color(0.60f, 0.62f, 0.66f, 1.0f)},
    {"pink", Color(0.96f, 0.42f, 0.66f, 1.0f)},
    {"orange", Color(1.00f, 0.60f, 0.20f, 1.0f)},
    {"purple", Color(0.62f, 0.40f, 0.90f, 1.0f)},
    {"yellow", Color(1.00f, 0.85f, 0.25f, 1.0f)},
    {"red", Color(0.92f, 0.26f, 0.26f, 1.0f)},
    {"white", Color(1.0f, 1.0f, 1.0f, 1.0f)},
    {"black", Color(0.0f, 0.0f, 0.0f, 1.0f)},
}};

}  // namespace

std::span<const std::string_view> SpriteNames::Base() {
    return kBase;
}

bool SpriteNames::IsBase(std::string_view name) {
    if (name.empty()) return false;
    const auto names = Base();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool SpriteNames::PaletteColor(std::string_view colourName, Color& out) {
    for (const auto& [n, c] : kPalette) {
        if (n == colourName) {
            out = c;
            return true;
        }
    }
    return false;
}

bool SpriteNames::Resolve(std::string_view name, std::string_view& base, Color& tint) {
    if (IsBase(name)) {
        base = name;
        tint = Color::White();
        return true;
    }
    const size_t cut = name.rfind('_');
    if (cut == std::string_view::npos) return false;
    Color c;
    if (!PaletteColor(name.substr(cut + 1), c) || !IsBase(name.substr(0, cut))) return false;
    base = name.substr(0, cut);
    tint = c;
    return true;
}

}  // namespace platform
