/*
 * Turns sprite names into a base sprite and a tint, using the sprite table for bases and a fixed
 * palette for colour suffixes. Resolve tries the whole name first and splits off a suffix only
 * when that fails.
 */
#include "platform/ui/SpriteNames.h"

#include <array>
#include <utility>

#include "platform/render/SpriteTable.h"

namespace platform {

namespace {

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

const std::vector<std::string_view>& SpriteNames::Base() {
    return SpriteTable::Names();
}

bool SpriteNames::IsBase(std::string_view name) {
    // Rejecting the empty name here also makes "_blue" fail in Resolve.
    return !name.empty() && SpriteTable::Find(name) != nullptr;
}

std::vector<std::string_view> SpriteNames::PaletteNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kPalette)
        names.push_back(entry.first);
    return names;
}

// Exact, case-sensitive match; out is written only when found.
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
    // Checked first so that a base sprite whose own name ends in a colour keeps its white tint.
    if (IsBase(name)) {
        base = name;
        tint = Color::White();
        return true;
    }
    // Splits at the last underscore, so "panel_rounded_blue" gives "panel_rounded" and "blue".
    const size_t cut = name.rfind('_');
    if (cut == std::string_view::npos) return false;
    // Held locally so tint stays untouched if the base check fails.
    Color c;
    if (!PaletteColor(name.substr(cut + 1), c) || !IsBase(name.substr(0, cut))) return false;
    // A view into the caller's characters, valid only as long as they are.
    base = name.substr(0, cut);
    tint = c;
    return true;
}

}  // namespace platform
