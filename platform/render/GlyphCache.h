#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

/// Distance fields of glyphs kept on disk between launches, so a first frame's text is not
/// rasterised again. One file per font build (`key`: a hash of the font files and the
/// rasterising settings); a damaged file or one of another key is ignored as a whole.
class GlyphCache {
public:
    /// One glyph's field, top row first, with its offset from the pen.
    struct Field {
        std::vector<uint8_t> bytes;
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };

    GlyphCache() = default;
    /// Reads `path` if it holds fields for `key`; an empty path turns the cache off.
    GlyphCache(std::string path, uint64_t key);

    /// The stored field of `glyph` (the atlas's face-and-code-point key).
    const Field* Find(uint32_t glyph) const;
    /// Remembers a field made this run.
    void Add(uint32_t glyph, const Field& field);
    /// Writes the file when something was added; false when it could not be written.
    bool Save();
    /// Whether fields were added since loading or saving.
    bool Changed() const { return changed_; }

private:
    std::string path_;
    uint64_t key_ = 0;
    std::unordered_map<uint32_t, Field> fields_;
    bool changed_ = false;
};

}  // namespace platform
