#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/render/AtlasPacker.h"
#include "platform/render/ZeroedPixels.h"

namespace platform {

class FontAtlas;

/// The UI sprites of the SpriteTable drawn into one RGBA atlas, each the first time it is
/// asked for. Version() changes whenever a sprite is added.
class SpriteAtlas {
public:
    /// A sprite's place in the atlas, its size and its nine-slice borders (pixels).
    struct Sprite {
        /// Atlas rectangle.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        /// Size in atlas pixels.
        int width = 0;
        int height = 0;
        /// Left, bottom, right, top borders kept unstretched when sliced.
        float border[4] = {0, 0, 0, 0};
    };

    /// `font` draws the word sprites (null: they come out empty); it must outlive the atlas.
    explicit SpriteAtlas(FontAtlas* font);

    /// The sprite called `name`, drawn now if new; null for a name the SpriteTable lacks.
    const Sprite* Find(std::string_view name);

    /// Atlas size in texels.
    int Width() const { return size_; }
    int Height() const { return size_; }
    /// RGBA8 texels, rows bottom to top; straight (not premultiplied) alpha.
    const ZeroedPixels& Pixels() const { return pixels_; }
    /// Bumped whenever something is added.
    uint32_t Version() const { return version_; }
    /// Unique to this atlas in the process (1, 2, ...), so a cached Sprite* can be told
    /// apart from one of an atlas that lived at the same address.
    uint64_t Serial() const { return serial_; }
    /// Rows [DirtyBegin(), DirtyEnd()) changed since the last ClearDirty() (empty when equal),
    /// so a GPU copy can take just those.
    int DirtyBegin() const { return packer_.DirtyBegin(); }
    int DirtyEnd() const { return packer_.DirtyEnd(); }
    void ClearDirty() { packer_.ClearDirty(); }
    /// Rows [0, UsedRows()) hold everything placed so far (the atlas fills bottom-up).
    int UsedRows() const { return packer_.UsedRows(); }

private:
    // Lets lookups by string_view skip building a std::string every frame.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    FontAtlas* font_ = nullptr;
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
    ZeroedPixels pixels_;
    static constexpr int size_ = 1024;
    AtlasPacker packer_{size_, 2};
    uint32_t version_ = 1;
    uint64_t serial_;
};

}  // namespace platform
