#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

/// What a sprite's paint function draws into: premultiplied RGBA floats, y up, one unit per
/// atlas pixel. Shapes are signed distances (negative inside, see SpriteShapes.h), layered
/// front over back with a one-pixel soft edge.
class SpriteCanvas {
public:
    /// Clears `buf` to w x h transparent texels.
    SpriteCanvas(int w, int h, std::vector<float>& buf) : w_(w), h_(h), buf_(buf) {
        buf_.assign(static_cast<size_t>(w) * h * 4, 0.0f);
    }
    /// Covers the shape `sdf(p)` with one colour.
    template <class Sdf>
    void Fill(Sdf sdf, const Color& c) {
        Shade(sdf, [&](Vector2) { return c; });
    }
    /// Covers the shape `sdf(p)` with the colour `colourAt(p)` (straight alpha).
    template <class Sdf, class ColourAt>
    void Shade(Sdf sdf, ColourAt colourAt) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const Color c = colourAt(p);
                const float a = cover * c.a;
                float* d = &buf_[(static_cast<size_t>(y) * w_ + x) * 4];
                d[0] = c.r * a + d[0] * (1.0f - a);
                d[1] = c.g * a + d[1] * (1.0f - a);
                d[2] = c.b * a + d[2] * (1.0f - a);
                d[3] = a + d[3] * (1.0f - a);
            }
        }
    }
    /// Size in pixels, and the centre.
    float W() const { return static_cast<float>(w_); }
    float H() const { return static_cast<float>(h_); }
    Vector2 C() const { return {W() * 0.5f, H() * 0.5f}; }

private:
    int w_, h_;
    std::vector<float>& buf_;
};

}  // namespace platform
