/*
 * Computes small RGBA8 images in memory by name: flat colours, a checker, and white round shapes
 * that exist only in the alpha channel. Generate sets the size, then sizes and fills the caller's
 * buffer; for round images Radial does this with a profile that maps distance to opacity. An
 * unknown name leaves the outputs untouched. A new image needs both a branch in Generate and an
 * entry in Names.
 */
#include "platform/render/BuiltinTextures.h"

#include <cmath>

#include "platform/math/MathFunctions.h"

namespace platform {

namespace {

// Adding 0.5 rounds to nearest, so 0.5 becomes 128; clamping first keeps the cast within 0..255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Math::Clamp01(v) * 255.0f + 0.5f);
}

// White with a radial alpha profile: alpha(r) for r in 0..1 from the centre to the edge.
template <class Profile>
void Radial(int size, std::vector<uint8_t>& rgba, Profile alpha) {
    rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres map into -1..1: at size 64, x = 0 gives -0.984. Corners lie about 1.39
            // from the centre, so a profile must handle r above 1.
            const float dx =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy =
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(alpha(r));
        }
    }
}

}  // namespace

const std::vector<std::string_view>& BuiltinTextures::Names() {
    static const std::vector<std::string_view> names = {"white",  "black", "blob",
                                                        "circle", "ring",  "checker"};
    return names;
}

bool BuiltinTextures::Generate(std::string_view name, int& width, int& height,
                               std::vector<uint8_t>& rgba) {
    if (name == "white" || name == "black") {
        width = height = 4;
        const uint8_t v = name == "white" ? 255 : 0;
        rgba.assign(4 * 4 * 4, v);
        // Alpha is forced to 255 because the fill value would leave black fully transparent.
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        return true;
    }
    if (name == "blob") {
        // Soft contact shadow: dense in the middle, fading smoothly to nothing at the rim.
        width = height = 64;
        Radial(64, rgba, [](float r) {
            const float t = Math::Clamp01(1.0f - r);
            return t * t * (3.0f - 2.0f * t);
        });
        return true;
    }
    if (name == "circle") {
        width = height = 64;
        // Opaque up to r = 0.875, then falling to 0 at the rim, a soft edge about four pixels
        // wide.
        Radial(64, rgba, [](float r) { return Math::Clamp01((1.0f - r) * 8.0f); });
        return true;
    }
    if (name == "ring") {
        width = height = 64;
        // Peaks at r = 0.8 and reaches 0 at 0.7 and 0.9, so the band ends short of the image edge.
        Radial(64, rgba, [](float r) { return Math::Clamp01(1.0f - std::fabs(r - 0.8f) * 10.0f); });
        return true;
    }
    if (name == "checker") {
        width = height = 8;
        rgba.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * 8 + x) * 4];
                // The lowest bit of x ^ y is set when exactly one coordinate is odd, so direct
                // neighbours always differ.
                const uint8_t v = ((x ^ y) & 1) ? 255 : 160;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        }
        return true;
    }
    return false;
}

}  // namespace platform
