#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/render/AtlasPacker.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/ZeroedPixels.h"

namespace platform {

/// The UI font (Quicksand, regular and bold) as signed distance fields in one single-channel
/// atlas, so text stays sharp at any size. Glyphs are rasterised the first time they are
/// asked for; each addition bumps Version(). Metrics are in pixels at BakeSize().
class FontAtlas {
public:
    enum class Face : int32_t { Regular = 0, Bold = 1 };

    /// Where a glyph sits in the atlas and around the pen (y up, pixels at BakeSize()).
    struct Glyph {
        /// Atlas rectangle.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        /// Picture rectangle relative to the pen on the baseline.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        /// Pen movement to the next glyph.
        float advance = 0;
        /// Whether it has a picture (a space has none).
        bool visible = false;
    };

    /// Reads Quicksand-Regular.ttf and Quicksand-Bold.ttf from `directory`; a missing or
    /// broken file logs one error naming it, and that face draws nothing.
    explicit FontAtlas(std::string directory);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Pixel height glyphs are rasterised at; every metric below is at this size.
    static constexpr float BakeSize() { return 48.0f; }
    /// Distance in pixels (at BakeSize) the field covers on each side of an outline.
    static constexpr float Spread() { return 5.0f; }

    /// Whether the face's font file was read.
    bool HasFace(Face face) const;
    /// The glyph of `codepoint`, rasterised now if new; '?' for one the font lacks; null
    /// when the face is missing or the atlas is full.
    const Glyph* Find(Face face, uint32_t codepoint);
    /// Keeps rasterised glyphs in `folder` between launches (read now, written when the atlas
    /// goes); a file made from other font files or settings is not used. Empty: off.
    void UseCache(const std::string& folder);
    /// Baseline to the top of the tallest glyphs (positive).
    float Ascent(Face face) const;
    /// Baseline to the bottom of the lowest glyphs (negative).
    float Descent(Face face) const;
    /// Baseline-to-baseline distance.
    float LineHeight(Face face) const;

    /// Atlas size in texels.
    int Width() const { return size_; }
    int Height() const { return size_; }
    /// One byte per texel, rows bottom to top; 128 on an outline.
    const ZeroedPixels& Pixels() const { return pixels_; }
    /// Bumped whenever something is added.
    uint32_t Version() const { return version_; }
    /// Rows [DirtyBegin(), DirtyEnd()) changed since the last ClearDirty() (empty when equal),
    /// so a GPU copy can take just those.
    int DirtyBegin() const { return packer_.DirtyBegin(); }
    int DirtyEnd() const { return packer_.DirtyEnd(); }
    void ClearDirty() { packer_.ClearDirty(); }
    /// Rows [0, UsedRows()) hold everything placed so far (the atlas fills bottom-up).
    int UsedRows() const { return packer_.UsedRows(); }

    /// Decodes one UTF-8 code point at `i` and advances past it; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct FaceData;

    std::vector<FaceData*> faces_;
    GlyphCache cache_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    ZeroedPixels pixels_;
    static constexpr int size_ = 1024;
    AtlasPacker packer_{size_, 1};
    bool full_ = false;
    uint32_t version_ = 1;
};

}  // namespace platform
