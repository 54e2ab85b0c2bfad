#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace platform {

class SpriteCanvas;

/// One UI sprite: its name, its size in atlas pixels, its nine-slice border (every side)
/// and the function that paints it. Strings must outlive the table (literals do).
struct SpriteDef {
    std::string_view name;
    int width = 0;
    int height = 0;
    float border = 0.0f;
    void (*paint)(SpriteCanvas&) = nullptr;
    /// When set, the sprite is this text in the bold face, white with a dark rim, as wide as
    /// the text; width, height and paint are then unused.
    std::string_view word;

    static constexpr SpriteDef Word(std::string_view name, std::string_view text) {
        return {name, 0, 0, 0.0f, nullptr, text};
    }
};

/// Every sprite the UI atlas can draw: the engine's own shapes, plus what each library
/// registers with a SpriteRegistration (the UI kit its icons and words, from its own folder).
class SpriteTable {
public:
    SpriteTable() = delete;

    /// The sprite called `name`; null when nothing registered it.
    static const SpriteDef* Find(std::string_view name);
    /// Every registered name, sorted.
    static const std::vector<std::string_view>& Names();
    /// The engine's own shapes (white, panels, buttons, circles, stars, bars, glow...).
    static std::span<const SpriteDef> EngineSprites();

    /// Adds `sprites`; false (and nothing added) when a name is empty or already taken.
    static bool Add(std::span<const SpriteDef> sprites);
    /// Removes the sprites Add took from this same span.
    static void Remove(std::span<const SpriteDef> sprites);
};

/// Registers a table of sprites for as long as it lives; a namespace-scope instance
/// registers at start-up:
///   const platform::SpriteRegistration kKitSprites{kSprites};
class SpriteRegistration {
public:
    explicit SpriteRegistration(std::span<const SpriteDef> sprites);
    ~SpriteRegistration();
    SpriteRegistration(const SpriteRegistration&) = delete;
    SpriteRegistration& operator=(const SpriteRegistration&) = delete;

private:
    std::span<const SpriteDef> sprites_;
};

}  // namespace platform
