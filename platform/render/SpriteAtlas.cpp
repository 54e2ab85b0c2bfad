/*
 * Draws named UI sprites into one square RGBA atlas on first request and hands out their texture
 * coordinates. Find() answers from its map when it can; otherwise it sizes the sprite, reserves a
 * rectangle, paints a float canvas, converts that to bytes and records the result. Word sprites
 * are measured by WordWidth() and painted by PaintWord() from the font's distance fields, so both
 * must walk the text alike.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/math/Color.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteTable.h"

namespace platform {

namespace {

constexpr float kWordHeight = 72.0f;
constexpr float kWordMargin = 8.0f;

// Sum of the advances at word scale. Characters without a bold glyph add nothing, just as
// PaintWord() skips them.
float WordWidth(FontAtlas* font, std::string_view text) {
    float width = 0.0f;
    if (!font) return width;
    const float s = kWordHeight / FontAtlas::BakeSize();
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = FontAtlas::NextCodepoint(text, i);
        if (const FontAtlas::Glyph* g = font->Find(FontAtlas::Face::Bold, cp))
            width += g->advance * s;
    }
    return width;
}

// The text in bold white with a dark rim, read from the glyph distance fields.
void PaintWord(FontAtlas& font, std::string_view text, SpriteCanvas& pt) {
    const float s = kWordHeight / FontAtlas::BakeSize();
    struct Placed {
        const FontAtlas::Glyph* g;
        float x;
    };
    std::vector<Placed> placed;
    float pen = kWordMargin;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = FontAtlas::NextCodepoint(text, i);
        const FontAtlas::Glyph* g = font.Find(FontAtlas::Face::Bold, cp);
        if (!g) continue;
        placed.push_back({g, pen});
        pen += g->advance * s;
    }
    // With a negative descent this lifts the baseline, so tails below it stay above the bottom
    // margin.
    const float baseline = kWordMargin + (-font.Descent(FontAtlas::Face::Bold)) * s;
    const auto& atlas = font.Pixels();
    const int aw = font.Width();
    auto distance = [&](Vector2 p) {
        // A point no glyph box covers counts as Spread() outside, the same as a stored byte of 0.
        float best = -FontAtlas::Spread();
        for (const Placed& pl : placed) {
            const FontAtlas::Glyph& g = *pl.g;
            if (!g.visible) continue;
            const float gx = (p.x - pl.x) / s, gy = (p.y - baseline) / s;
            if (gx < g.x0 || gx >= g.x1 || gy < g.y0 || gy >= g.y1) continue;
            // Half a texel comes off because texel centres sit at .5 positions. The atlas width
            // scales v too, so the font atlas must be square.
            const float u = (g.u0 + (gx - g.x0) / (g.x1 - g.x0) * (g.u1 - g.u0)) * aw - 0.5f;
            const float v = (g.v0 + (gy - g.y0) / (g.y1 - g.y0) * (g.v1 - g.v0)) * aw - 0.5f;
            const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, aw - 2);
            const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, aw - 2);
            const float fx = std::clamp(u - static_cast<float>(x0), 0.0f, 1.0f);
            const float fy = std::clamp(v - static_cast<float>(y0), 0.0f, 1.0f);
            auto at = [&](int xx, int yy) {
                return static_cast<float>(atlas[static_cast<size_t>(yy) * aw + xx]);
            };
            const float top = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
            const float bottom = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
            const float value = bottom * (1 - fy) + top * fy;
            // Byte 128 is the outline and maps to 0; 192 maps to half of Spread() inside. The
            // greatest value wins, which joins glyphs whose boxes overlap.
            best = std::max(best, (value - 128.0f) / (128.0f / FontAtlas::Spread()));
        }
        return best * s;  // inside positive, sprite pixels
    };
    // The rim goes first because the white letters are layered over it. Adding 5 moves its edge
    // five sprite pixels outward.
    pt.Fill([&](Vector2 p) { return -(distance(p) + 5.0f); }, Color(0.3f, 0.12f, 0.45f));
    pt.Fill([&](Vector2 p) { return -distance(p); }, Color::White());
}

}  // namespace

SpriteAtlas::SpriteAtlas(FontAtlas* font)
    : font_(font), pixels_(static_cast<size_t>(size_) * size_ * 4) {
    static uint64_t atlases = 0;
    serial_ = ++atlases;
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    const SpriteDef* def = SpriteTable::Find(name);
    if (!def) return nullptr;
    int w = def->width, h = def->height;
    if (!def->word.empty()) {
        w = std::max(8,
                     static_cast<int>(std::ceil(WordWidth(font_, def->word) + 2.0f * kWordMargin)));
        // Words share one height, 72 * 1.25 + 16 = 106 pixels. Without a font the width is just
        // the two margins, 16.
        h = static_cast<int>(kWordHeight * 1.25f + 2.0f * kWordMargin);
    }
    if (w <= 0 || h <= 0) {
        Console::Error("UI sprites: '" + std::string(name) + "' has no size; it is not drawn");
        return nullptr;
    }
    int x = 0, y = 0;
    if (!packer_.Place(w, h, x, y)) {
        Console::Error("UI sprites: the atlas is full; '" + std::string(name) + "' is not drawn");
        return nullptr;
    }
    std::vector<float> rgba;
    SpriteCanvas canvas(w, h, rgba);
    if (!def->word.empty()) {
        if (font_) PaintWord(*font_, def->word, canvas);
    } else if (def->paint) {
        def->paint(canvas);
    }
    // Straight alpha for the shader; a one-pixel frame of the edge colour keeps bilinear
    // sampling from bleeding neighbours in.
    auto texel = [&](int px, int py) -> uint8_t* {
        return &pixels_[(static_cast<size_t>(py) * size_ + px) * 4];
    };
    // Runs one texel past the rectangle on each side, so the placement must leave room there.
    // Clamping repeats the edge: px = -1 reads column 0.
    for (int py = -1; py <= h; ++py) {
        for (int px = -1; px <= w; ++px) {
            const int sx = std::clamp(px, 0, w - 1), sy = std::clamp(py, 0, h - 1);
            const float* s = &rgba[(static_cast<size_t>(sy) * w + sx) * 4];
            const float a = s[3];
            uint8_t* d = texel(x + px, y + py);
            for (int k = 0; k < 3; ++k) {
                // Undoes the canvas's premultiplied colour: 0.25 at alpha 0.5 becomes 0.5, stored
                // as 128. Near-zero alpha yields white, which avoids dividing by zero and dark
                // fringes under filtering.
                const float v = a > 1e-4f ? s[k] / a : 1.0f;
                d[k] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            d[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    Sprite sp;
    const float inv = 1.0f / static_cast<float>(size_);
    sp.u0 = static_cast<float>(x) * inv;
    sp.v0 = static_cast<float>(y) * inv;
    sp.u1 = static_cast<float>(x + w) * inv;
    sp.v1 = static_cast<float>(y + h) * inv;
    sp.width = w;
    sp.height = h;
    for (float& b : sp.border)
        b = def->border;
    ++version_;
    // Map nodes keep their address when the table grows, so pointers returned earlier stay valid.
    return &sprites_.emplace(std::string(name), sp).first->second;
}

}  // namespace platform
