/*
 * Holds two process-wide tables, the layer names and the default collision rows, and answers
 * lookups from them. Both are filled at compile time, so start-up code can change them in whatever
 * order it runs. Names become numbers through NameToLayer, which the mask builders and the
 * resolver registered with AssetCache share.
 */
#include "platform/physics/Layers.h"

#include <array>

#include "platform/data/AssetCache.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

// The engine's own names; a game names its layers at start-up (LayerMask::Name).
constinit std::array<std::string_view, LayerMask::kLayerCount> gNames = [] {
    std::array<std::string_view, LayerMask::kLayerCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}();

// Every layer meets every layer until the game keeps some apart; constant-initialised so a
// game's start-up registrations may run in any order.
constinit std::array<int32_t, LayerMask::kLayerCount> gDefaultRows = [] {
    std::array<int32_t, LayerMask::kLayerCount> rows{};
    rows.fill(-1);
    return rows;
}();

int32_t AddName(int32_t mask, std::string_view name) {
    const int32_t layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        Console::Error("LayerMask: no layer is named '" + std::string(name) + "'");
        return mask;
    }
    return mask | LayerMask::Bit(layer);
}

}  // namespace

// Reads only a's row, which is enough because DefaultIgnore keeps both rows in step.
bool LayerMask::DefaultCollides(int32_t a, int32_t b) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (gDefaultRows[size_t(a)] & Bit(b)) != 0;
}

// Writes the pair in both directions: ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in row 9.
// With a equal to b, both lines touch the same bit.
bool LayerMask::DefaultIgnore(int32_t a, int32_t b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    if (ignore) {
        gDefaultRows[size_t(a)] &= ~Bit(b);
        gDefaultRows[size_t(b)] &= ~Bit(a);
    } else {
        gDefaultRows[size_t(a)] |= Bit(b);
        gDefaultRows[size_t(b)] |= Bit(a);
    }
    return true;
}

// Replaces a name the layer already had. Nothing stops two layers from sharing a name; NameToLayer
// then finds the lower one.
bool LayerMask::Name(int32_t layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
    gNames[size_t(layer)] = name;
    return true;
}

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so without this an empty query would match the first of
    // them.
    if (name.empty()) return -1;
    for (int32_t i = 0; i < kLayerCount; ++i) {
        if (gNames[size_t(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return gNames[size_t(layer)];
}

// For "Default" and "Water" this gives bit 0 and bit 4, 1 | 16 = 17. No names give 0.
int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view n : names)
        mask = AddName(mask, n);
    return mask;
}

int32_t LayerMask::GetMask(std::span<const std::string> names) {
    int32_t mask = 0;
    for (const std::string& n : names)
        mask = AddName(mask, n);
    return mask;
}

int32_t LayerMask::GetMask(std::span<const std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view n : names)
        mask = AddName(mask, n);
    return mask;
}

}  // namespace platform

namespace {

// Scene files may name layers; the loader asks this table.
bool ResolveLayerName(std::string_view name, int32_t& layer) {
    const int32_t found = platform::LayerMask::NameToLayer(name);
    // On failure the caller's layer keeps its value.
    if (found < 0) return false;
    layer = found;
    return true;
}

// Exists for its initialiser, which registers the resolver during static initialisation; the value
// itself is not read.
[[maybe_unused]] const bool kLayerNamesRegistered = [] {
    platform::AssetCache::SetDefaultLayerResolver(&ResolveLayerName);
    return true;
}();

}  // namespace
