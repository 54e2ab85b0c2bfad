#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// The project's layer table (layers 0..31, some named) and layer masks built from names.
/// A layer mask is a 32-bit set: bit n stands for layer n.
///
/// The engine names 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
/// the game names its own at start-up:
///   const bool kLayers = LayerMask::Name(9, "Obstacle");
class LayerMask {
public:
    /// Number of layers.
    static constexpr int32_t kLayerCount = 32;
    /// Mask with every layer set.
    static constexpr int32_t kEverything = -1;

    /// Names `layer` (0..31) for data and GetMask; call at start-up, before anything asks.
    /// `name` must outlive the process (a literal). False for a number outside 0..31.
    static bool Name(int32_t layer, std::string_view name);
    /// The layer number of a layer name, or -1 when no layer has that name (exact match).
    static int32_t NameToLayer(std::string_view name);
    /// The name of a layer; empty for unnamed layers and numbers outside 0..31.
    static std::string_view LayerToName(int32_t layer);
    /// The mask of the named layers. Unknown names add nothing and log one error each.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    /// The mask of the named layers. Unknown names add nothing and log one error each.
    static int32_t GetMask(std::span<const std::string> names);
    /// The mask of the named layers. Unknown names add nothing and log one error each.
    static int32_t GetMask(std::span<const std::string_view> names);
    /// The mask with only `layer` set; 0 for numbers outside 0..31.
    static constexpr int32_t Bit(int32_t layer) {
        return layer >= 0 && layer < kLayerCount ? int32_t(uint32_t(1) << uint32_t(layer)) : 0;
    }
    /// The project's collision matrix, where physics worlds start: every pair of layers meets
    /// unless the game said otherwise at start-up (DefaultIgnore). Out-of-range layers meet
    /// nothing.
    static bool DefaultCollides(int32_t a, int32_t b);
    /// Keeps layers `a` and `b` apart (or lets them meet again) in every physics world made
    /// from now on; a game sets this at start-up as it names its layers (LayerMask::Name).
    /// False for numbers outside 0..31.
    static bool DefaultIgnore(int32_t a, int32_t b, bool ignore = true);
    /// True when `mask` includes `layer`.
    static constexpr bool Contains(int32_t mask, int32_t layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace platform
