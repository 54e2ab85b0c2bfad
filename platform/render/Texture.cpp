/*
 * Fills a texture's RGBA8 pixels from a generated built-in, an image file or the caller. Load()
 * picks the route from `source`, and both of its routes end in SetPixels(), which checks the size,
 * stores the pixels and raises the version. Failures log an error and return false before that
 * store, which is why the old image survives them.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include <stb_image.h>

#include <cstring>
#include <filesystem>

#include "platform/core/TypeBuilder.h"
#include "platform/data/AssetCache.h"
#include "platform/file/RegularFile.h"
#include "platform/log/Console.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/runtime/Engine.h"

namespace platform {

namespace {

constexpr std::string_view kBuiltinPrefix = "builtin:";
constexpr int kMaxImageSide = 8192;
// Largest image file read; a PNG of the largest side compresses far below this.
constexpr size_t kMaxImageFileBytes = 64u << 20;

// The asset path wins over the name, and a texture with neither is plain "Texture".
std::string Describe(const Texture& t) {
    if (!t.AssetPath().empty()) return "Texture '" + t.AssetPath() + "'";
    if (!t.Name().empty()) return "Texture '" + t.Name() + "'";
    return "Texture";
}

}  // namespace

Texture::Texture(std::string sourceName) : source(std::move(sourceName)) {
    Load();
}

bool Texture::Load() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (source.starts_with(kBuiltinPrefix)) {
        // "builtin:white" leaves "white" here. This is a view into `source`, which must not change
        // while it is in use.
        const std::string_view name = std::string_view(source).substr(kBuiltinPrefix.size());
        if (!BuiltinTextures::Generate(name, w, h, rgba)) {
            Console::Error(Describe(*this) + ": unknown built-in texture '" + source + "'");
            return false;
        }
        return SetPixels(w, h, std::move(rgba));
    }
    if (source.empty()) {
        Console::Error(Describe(*this) + ": no source to load");
        return false;
    }
    int channels = 0;
    // Relative paths name files under the asset root, like every other asset path.
    std::string file = source;
    // Without a current Engine the path stays relative, and the system resolves it against the
    // working directory.
    if (!std::filesystem::path(file).is_absolute()) {
        if (Engine* engine = Engine::TryCurrent()) {
            file = (std::filesystem::path(engine->System<AssetCache>().Root()) / source).string();
        }
    }
    std::string bytes;
    std::string why;
    if (!RegularFile::Read(file, kMaxImageFileBytes, bytes, why)) {
        Console::Error(Describe(*this) + ": cannot read image '" + file + "': " + why);
        return false;
    }
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Fits an int because the read is capped at 64 MiB.
    const int length = int(bytes.size());
    // The header's size decides what decoding allocates: check it before decoding.
    if (stbi_info_from_memory(encoded, length, &w, &h, &channels) &&
        (w > kMaxImageSide || h > kMaxImageSide)) {
        Console::Error(Describe(*this) + ": image '" + file + "' declares " + std::to_string(w) +
                       "x" + std::to_string(h) + " pixels, more than the limit of " +
                       std::to_string(kMaxImageSide) + " per side");
        return false;
    }
    // The final 4 asks for four channels whatever the file holds, so `channels` plays no part in
    // the sizes below. A header that could not be read also arrives here, and the decoder then
    // supplies the reason for the error.
    stbi_uc* data = stbi_load_from_memory(encoded, length, &w, &h, &channels, 4);
    if (!data) {
        Console::Error(Describe(*this) + ": cannot read image '" + file +
                       "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return false;
    }
    // Images are stored top row first, textures bottom row first. Flipped here rather than
    // by stb's flag, which would flip every later load in the process too.
    const size_t stride = static_cast<size_t>(w) * 4;
    rgba.resize(stride * static_cast<size_t>(h));
    // With three rows, output row 0 takes decoded row 2, row 1 stays and row 2 takes row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * stride, stride,
                    rgba.data() + static_cast<size_t>(y) * stride);
    stbi_image_free(data);
    return SetPixels(w, h, std::move(rgba));
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Positive sides are tested first, so the casts to size_t cannot wrap. The side limit also
    // binds generated pixels and those from callers; at 8192 x 8192 the buffer must hold
    // 268,435,456 bytes.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Console::Error(Describe(*this) +
                       ": pixels must be width x height x 4 bytes with sides 1.." +
                       std::to_string(kMaxImageSide) + " (got " + std::to_string(width) + "x" +
                       std::to_string(height) + ", " + std::to_string(rgba.size()) + " bytes)");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

const std::vector<std::string_view>& Texture::BuiltinNames() {
    return BuiltinTextures::Names();
}

void Texture::OnLoaded() {
    // A texture without a source can get its pixels from code, and Load() would log an error for
    // it. The result is dropped, so a failed load shows only in the log.
    if (!source.empty()) Load();
}

void Texture::Reflect(Reflector<Texture>& r) {
    r.Field("source", &Texture::source,
            "\"builtin:<name>\" or an image file path; read by Load() and OnLoaded()")
        .Field("wrapMode", &Texture::wrapMode, "how coordinates outside 0..1 are read")
        .Field("filterMode", &Texture::filterMode, "how texels are interpolated");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Texture)
PLATFORM_REGISTER_ENUM(platform::Texture::WrapMode, {"Repeat", platform::Texture::WrapMode::REPEAT},
                       {"Clamp", platform::Texture::WrapMode::CLAMP})
PLATFORM_REGISTER_ENUM(platform::Texture::FilterMode,
                       {"Bilinear", platform::Texture::FilterMode::BILINEAR},
                       {"Point", platform::Texture::FilterMode::POINT})
