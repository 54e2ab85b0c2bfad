#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

/// An RGBA8 image used by materials. Its pixels come from code (SetPixels), from a generated
/// built-in ("builtin:white", "builtin:blob", "builtin:circle", "builtin:ring",
/// "builtin:checker") or from an image file; `source` names the last two.
class Texture final : public Asset {
    PLATFORM_OBJECT(Texture, Asset)

    enum class WrapMode : int32_t { REPEAT = 0, CLAMP = 1 };
    enum class FilterMode : int32_t { BILINEAR = 0, POINT = 1 };

    /// "builtin:<name>" or an image file path; read by Load() and OnLoaded().
    std::string source;
    /// How coordinates outside 0..1 are read.
    WrapMode wrapMode = WrapMode::REPEAT;
    /// How texels are interpolated.
    FilterMode filterMode = FilterMode::BILINEAR;

    /// No pixels yet.
    Texture() = default;
    /// A texture of `source`, loaded at once (errors are logged).
    explicit Texture(std::string sourceName);

    /// Fills the pixels from `source`; false (and one error line naming the texture) when it
    /// names no built-in and no readable image. The old pixels stay on failure.
    bool Load();
    /// Replaces the pixels: `rgba` holds width * height * 4 bytes, rows bottom to top.
    /// Wrong sizes log an error and change nothing.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);

    /// Pixel width; 0 before any pixels were set.
    int Width() const { return width_; }
    /// Pixel height; 0 before any pixels were set.
    int Height() const { return height_; }
    /// RGBA8 texels, rows bottom to top.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Bumped whenever the pixels or sampling change (GPU copies compare it).
    uint32_t Version() const { return version_; }
    /// Call after changing wrapMode or filterMode at run time.
    void MarkChanged() { ++version_; }

    /// Names of the generated built-ins, for "builtin:<name>".
    static const std::vector<std::string_view>& BuiltinNames();

    /// Loads `source` when data gave one.
    void OnLoaded() override;

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    uint32_t version_ = 1;
};

}  // namespace platform
