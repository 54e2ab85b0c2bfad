#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Console.h"
#include "platform/math/Color.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteShapes.h"

namespace platform {

namespace {

using namespace sprite_shapes;

struct Spec {
    std::string_view name;
    int w, h;
    float border;
};

// Sizes in atlas pixels; border is the nine-slice border on every side.
constexpr Spec kSpecs[] = {
    {"white", 8, 8, 0},
    {"panel_rounded", 96, 96, 36},
    {"panel_squared", 96, 96, 14},
    {"panel_rounded_outline", 96, 96, 36},
    {"button_rounded", 128, 96, 44},
    {"button_squared", 128, 96, 18},
    {"circle", 96, 96, 0},
    {"circle_outline", 96, 96, 0},
    {"dot", 32, 32, 0},
    {"star", 96, 96, 0},
    {"star_empty", 96, 96, 0},
    {"hand", 96, 96, 0},
    {"arrow", 96, 96, 0},
    {"bar_rounded", 192, 48, 24},
    {"bar_squared", 192, 48, 10},
    {"bar_fill_rounded", 192, 48, 24},
    {"bar_fill_squared", 192, 48, 10},
    {"spike", 48, 72, 0},
    {"glow", 96, 96, 0},
    {"gradient_vertical", 8, 96, 0},
    {"icon_coin", 96, 96, 0},
    {"icon_pause", 96, 96, 0},
    {"icon_play", 96, 96, 0},
    {"icon_restart", 96, 96, 0},
    {"icon_vibration_on", 96, 96, 0},
    {"icon_vibration_off", 96, 96, 0},
    {"icon_close", 96, 96, 0},
    {"icon_check", 96, 96, 0},
    {"icon_settings", 96, 96, 0},
    {"icon_eye", 96, 96, 0},
    {"emoji_happy", 96, 96, 0},
    {"emoji_love", 96, 96, 0},
    {"emoji_cool", 96, 96, 0},
    {"emoji_sad", 96, 96, 0},
    {"emoji_cry", 96, 96, 0},
    {"emoji_dizzy", 96, 96, 0},
    {"word_great", 0, 0, 0},
    {"word_fantastic", 0, 0, 0},
    {"word_awesome", 0, 0, 0},
    {"word_bravo", 0, 0, 0},
    {"word_completed", 0, 0, 0},
};

constexpr float kWordHeight = 72.0f;
constexpr float kWordMargin = 8.0f;

const Spec* FindSpec(std::string_view name) {
    for (const Spec& s : kSpecs) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::string_view WordText(std::string_view name) {
    if (name == "word_great") return "GREAT!";
    if (name == "word_fantastic") return "FANTASTIC!";
    if (name == "word_awesome") return "AWESOME!";
    if (name == "word_bravo") return "BRAVO!";
    return "COMPLETED!";
}

// Layers composited front over back in premultiplied alpha.
class Painter {
public:
    Painter(int w, int h, std::vector<float>& buf) : w_(w), h_(h), buf_(buf) {
        buf_.assign(static_cast<size_t>(w) * h * 4, 0.0f);
    }
    template <class Sdf>
    void Fill(Sdf sdf, const Color& c) {
        Shade(sdf, [&](Vector2) { return c; });
    }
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
    float W() const { return static_cast<float>(w_); }
    float H() const { return static_cast<float>(h_); }
    Vector2 C() const { return {W() * 0.5f, H() * 0.5f}; }

private:
    int w_, h_;
    std::vector<float>& buf_;
};

const Color kWhite = Color::White();
const Color kShade(0.82f, 0.82f, 0.86f, 1.0f);
const Color kFace(1.0f, 0.82f, 0.22f, 1.0f);
const Color kFaceRim(0.9f, 0.6f, 0.1f, 1.0f);
const Color kInk(0.25f, 0.16f, 0.1f, 1.0f);

void Face(Painter& pt) {
    const Vector2 c = pt.C();
    pt.Fill([&](Vector2 p) { return Circle(p, c, 44); }, kFaceRim);
    pt.Fill([&](Vector2 p) { return Circle(p, c, 40); }, kFace);
}

void Eyes(Painter& pt, float r) {
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            return std::min(Circle(p, c + Vector2(-14, 10), r), Circle(p, c + Vector2(14, 10), r));
        },
        kInk);
}

float Heart(Vector2 p, Vector2 c, float s) {
    const Vector2 q((p.x - c.x) / s, (p.y - c.y) / s);
    const float lobes = std::min(Circle(q, {-0.5f, 0.25f}, 0.55f), Circle(q, {0.5f, 0.25f}, 0.55f));
    const float tip = Triangle(q, {-1.0f, 0.1f}, {1.0f, 0.1f}, {0.0f, -1.1f});
    return std::min(lobes, tip) * s;
}

}  // namespace

SpriteAtlas::SpriteAtlas(FontAtlas* font)
    : font_(font), pixels_(static_cast<size_t>(size_) * size_ * 4, 0) {}

const std::vector<std::string_view>& SpriteAtlas::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Spec& s : kSpecs)
            n.push_back(s.name);
        return n;
    }();
    return names;
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    const Spec* spec = FindSpec(name);
    if (!spec) return nullptr;
    int w = spec->w, h = spec->h;
    if (name.starts_with("word_")) {
        // Width follows the text.
        float width = 0.0f;
        if (font_) {
            const std::string_view text = WordText(name);
            const float s = kWordHeight / FontAtlas::BakeSize();
            for (size_t i = 0; i < text.size();) {
                const uint32_t cp = FontAtlas::NextCodepoint(text, i);
                if (const FontAtlas::Glyph* g = font_->Find(FontAtlas::Face::Bold, cp))
                    width += g->advance * s;
            }
        }
        w = std::max(8, static_cast<int>(std::ceil(width + 2.0f * kWordMargin)));
        h = static_cast<int>(kWordHeight * 1.25f + 2.0f * kWordMargin);
    }
    int x = 0, y = 0;
    if (!packer_.Place(w, h, x, y)) {
        Console::Error("UI sprites: the atlas is full; '" + std::string(name) + "' is not drawn");
        return nullptr;
    }
    std::vector<float> rgba;
    Paint(name, w, h, rgba);
    // Straight alpha for the shader; a one-pixel frame of the edge colour keeps bilinear
    // sampling from bleeding neighbours in.
    auto texel = [&](int px, int py) -> uint8_t* {
        return &pixels_[(static_cast<size_t>(py) * size_ + px) * 4];
    };
    for (int py = -1; py <= h; ++py) {
        for (int px = -1; px <= w; ++px) {
            const int sx = std::clamp(px, 0, w - 1), sy = std::clamp(py, 0, h - 1);
            const float* s = &rgba[(static_cast<size_t>(sy) * w + sx) * 4];
            const float a = s[3];
            uint8_t* d = texel(x + px, y + py);
            for (int k = 0; k < 3; ++k) {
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
        b = spec->border;
    ++version_;
    return &sprites_.emplace(std::string(name), sp).first->second;
}

void SpriteAtlas::Paint(std::string_view n, int w, int h, std::vector<float>& buf) {
    Painter pt(w, h, buf);
    const Vector2 c = pt.C();
    const float W = pt.W(), H = pt.H();
    auto box = [&](float inset, float r) {
        return [=](Vector2 p) { return RoundBox(p, c, {W * 0.5f - inset, H * 0.5f - inset}, r); };
    };
    if (n == "white") {
        pt.Fill([](Vector2) { return -1.0f; }, kWhite);
    } else if (n == "panel_rounded") {
        pt.Fill(box(1, 30), kWhite);
    } else if (n == "panel_squared") {
        pt.Fill(box(1, 8), kWhite);
    } else if (n == "panel_rounded_outline") {
        auto b = box(3, 30);
        pt.Fill([&](Vector2 p) { return Ring(b(p), 5); }, kWhite);
    } else if (n == "button_rounded" || n == "button_squared") {
        const float r = n == "button_rounded" ? 40 : 14;
        // A darker lip at the bottom gives the button its depth.
        pt.Fill([&](Vector2 p) { return RoundBox(p, c, {W * 0.5f - 1, H * 0.5f - 1}, r); }, kShade);
        pt.Fill(
            [&](Vector2 p) {
                return RoundBox(p, c + Vector2(0, 4), {W * 0.5f - 1, H * 0.5f - 5}, r);
            },
            kWhite);
    } else if (n == "circle") {
        pt.Fill([&](Vector2 p) { return Circle(p, c, W * 0.5f - 1); }, kWhite);
    } else if (n == "circle_outline") {
        pt.Fill([&](Vector2 p) { return Ring(Circle(p, c, W * 0.5f - 5), 7); }, kWhite);
    } else if (n == "dot") {
        pt.Fill([&](Vector2 p) { return Circle(p, c, W * 0.5f - 1); }, kWhite);
    } else if (n == "star") {
        pt.Fill([&](Vector2 p) { return Star(p, c + Vector2(0, -3), 44, 0.45f); }, kWhite);
    } else if (n == "star_empty") {
        pt.Fill([&](Vector2 p) { return Ring(Star(p, c + Vector2(0, -3), 40, 0.45f), 6); }, kWhite);
    } else if (n == "hand") {
        // A pointing hand: palm, raised index finger, folded fingers and a thumb.
        auto shape = [&](Vector2 p) {
            float d = RoundBox(p, {50, 30}, {22, 20}, 10);
            d = std::min(d, Segment(p, {40, 42}, {40, 86}, 9));
            d = std::min(d, Segment(p, {58, 46}, {60, 54}, 8));
            d = std::min(d, Segment(p, {72, 40}, {73, 48}, 7));
            d = std::min(d, Segment(p, {28, 30}, {14, 46}, 8));
            return d;
        };
        pt.Fill([&](Vector2 p) { return shape(p) - 3.0f; }, kInk);
        pt.Fill(shape, kWhite);
    } else if (n == "arrow") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(RoundBox(p, {34, 48}, {22, 10}, 4),
                                Triangle(p, {50, 82}, {50, 14}, {90, 48}));
            },
            kWhite);
    } else if (n == "bar_rounded" || n == "bar_fill_rounded") {
        pt.Fill(box(1, H * 0.5f - 1), kWhite);
    } else if (n == "bar_squared" || n == "bar_fill_squared") {
        pt.Fill(box(1, 6), kWhite);
    } else if (n == "spike") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(Circle(p, {24, 46}, 20), Triangle(p, {6, 40}, {42, 40}, {24, 2}));
            },
            kWhite);
    } else if (n == "glow") {
        pt.Shade([&](Vector2) { return -1.0f; },
                 [&](Vector2 p) {
                     const float t = std::clamp(1.0f - Length(p - c) / (W * 0.5f), 0.0f, 1.0f);
                     return Color(1, 1, 1, t * t);
                 });
    } else if (n == "gradient_vertical") {
        pt.Shade([&](Vector2) { return -1.0f; },
                 [&](Vector2 p) { return Color(1, 1, 1, p.y / H); });
    } else if (n == "icon_coin") {
        pt.Fill([&](Vector2 p) { return Circle(p, c, 44); }, Color(0.85f, 0.55f, 0.08f));
        pt.Fill([&](Vector2 p) { return Circle(p, c + Vector2(0, 2), 40); },
                Color(1.0f, 0.8f, 0.2f));
        pt.Fill([&](Vector2 p) { return Ring(Circle(p, c + Vector2(0, 2), 30), 4); },
                Color(0.92f, 0.65f, 0.1f));
        pt.Fill(
            [&](Vector2 p) {
                return RoundBox(p, c + Vector2(0, 2), {7, 18}, 6);
            },
            Color(0.92f, 0.65f, 0.1f));
        pt.Fill([&](Vector2 p) { return Circle(p, c + Vector2(-18, 22), 6); },
                Color(1, 1, 1, 0.7f));
    } else if (n == "icon_pause") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(RoundBox(p, c + Vector2(-15, 0), {9, 30}, 5),
                                RoundBox(p, c + Vector2(15, 0), {9, 30}, 5));
            },
            kWhite);
    } else if (n == "icon_play") {
        pt.Fill(
            [&](Vector2 p) {
                return Triangle(p, {30, 16}, {30, 80}, {80, 48}) - 3.0f;
            },
            kWhite);
    } else if (n == "icon_restart") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(Arc(p, c, 28, 11, 60, 380),
                                Triangle(p, {56, 80}, {80, 62}, {56, 48}));
            },
            kWhite);
    } else if (n == "icon_vibration_on" || n == "icon_vibration_off") {
        pt.Fill(
            [&](Vector2 p) {
                float d = Ring(RoundBox(p, c, {15, 28}, 6), 6);
                d = std::min(d, Arc(p, c, 28, 5, -30, 30));
                d = std::min(d, Arc(p, c, 28, 5, 150, 210));
                d = std::min(d, Arc(p, c, 38, 5, -25, 25));
                d = std::min(d, Arc(p, c, 38, 5, 155, 205));
                return d;
            },
            kWhite);
        if (n == "icon_vibration_off") {
            pt.Fill([&](Vector2 p) { return Segment(p, {20, 20}, {76, 76}, 5); }, kWhite);
        }
    } else if (n == "icon_close") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(Segment(p, {24, 24}, {72, 72}, 8),
                                Segment(p, {24, 72}, {72, 24}, 8));
            },
            kWhite);
    } else if (n == "icon_check") {
        pt.Fill(
            [&](Vector2 p) {
                return std::min(Segment(p, {20, 50}, {40, 28}, 8),
                                Segment(p, {40, 28}, {78, 70}, 8));
            },
            kWhite);
    } else if (n == "icon_settings") {
        pt.Fill(
            [&](Vector2 p) {
                const Vector2 q = p - c;
                const float a = std::atan2(q.y, q.x);
                const float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * 5.0f;
                const float gear = Length(q) - (31.0f + teeth);
                return std::max(gear, -Circle(p, c, 13));
            },
            kWhite);
    } else if (n == "icon_eye") {
        pt.Fill(
            [&](Vector2 p) {
                const float lens =
                    std::max(Circle(p, c + Vector2(0, -34), 52), Circle(p, c + Vector2(0, 34), 52));
                return Ring(lens, 6);
            },
            kWhite);
        pt.Fill([&](Vector2 p) { return Circle(p, c, 12); }, kWhite);
    } else if (n.starts_with("emoji_")) {
        Face(pt);
        const Vector2 mouth = c + Vector2(0, -8);
        if (n == "emoji_happy") {
            Eyes(pt, 6);
            pt.Fill([&](Vector2 p) { return Arc(p, mouth + Vector2(0, 6), 18, 6, 200, 340); },
                    kInk);
        } else if (n == "emoji_love") {
            const Color red(0.93f, 0.2f, 0.3f);
            pt.Fill(
                [&](Vector2 p) {
                    return std::min(Heart(p, c + Vector2(-15, 12), 10),
                                    Heart(p, c + Vector2(15, 12), 10));
                },
                red);
            pt.Fill([&](Vector2 p) { return Arc(p, mouth + Vector2(0, 6), 16, 6, 200, 340); },
                    kInk);
        } else if (n == "emoji_cool") {
            pt.Fill(
                [&](Vector2 p) {
                    return std::min(std::min(RoundBox(p, c + Vector2(-15, 12), {13, 9}, 5),
                                             RoundBox(p, c + Vector2(15, 12), {13, 9}, 5)),
                                    RoundBox(p, c + Vector2(0, 17), {30, 2.5f}, 2));
                },
                Color(0.1f, 0.1f, 0.12f));
            pt.Fill([&](Vector2 p) { return Arc(p, mouth + Vector2(4, 4), 14, 5, 210, 330); },
                    kInk);
        } else if (n == "emoji_sad" || n == "emoji_cry") {
            Eyes(pt, 6);
            pt.Fill([&](Vector2 p) { return Arc(p, mouth + Vector2(0, -16), 16, 6, 30, 150); },
                    kInk);
            if (n == "emoji_cry") {
                pt.Fill(
                    [&](Vector2 p) {
                        return std::min(Circle(p, c + Vector2(-16, -6), 6),
                                        Triangle(p, c + Vector2(-22, -5), c + Vector2(-10, -5),
                                                 c + Vector2(-16, 6)));
                    },
                    Color(0.3f, 0.6f, 1.0f));
            }
        } else {  // dizzy: crossed-out eyes and a small round mouth
            for (float side : {-14.0f, 14.0f}) {
                const Vector2 e = c + Vector2(side, 10);
                pt.Fill(
                    [&](Vector2 p) {
                        return std::min(Segment(p, e + Vector2(-6, -6), e + Vector2(6, 6), 2.5f),
                                        Segment(p, e + Vector2(-6, 6), e + Vector2(6, -6), 2.5f));
                    },
                    kInk);
            }
            pt.Fill([&](Vector2 p) { return Ring(Circle(p, mouth + Vector2(0, -6), 7), 4); }, kInk);
        }
    } else if (n.starts_with("word_") && font_) {
        // The word in bold white with a dark rim, read from the glyph distance fields.
        const std::string_view text = WordText(n);
        const float s = kWordHeight / FontAtlas::BakeSize();
        struct Placed {
            const FontAtlas::Glyph* g;
            float x;
        };
        std::vector<Placed> placed;
        float pen = kWordMargin;
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = FontAtlas::NextCodepoint(text, i);
            const FontAtlas::Glyph* g = font_->Find(FontAtlas::Face::Bold, cp);
            if (!g) continue;
            placed.push_back({g, pen});
            pen += g->advance * s;
        }
        const float baseline = kWordMargin + (-font_->Descent(FontAtlas::Face::Bold)) * s;
        const auto& atlas = font_->Pixels();
        const int aw = font_->Width();
        auto distance = [&](Vector2 p) {
            float best = -FontAtlas::Spread();
            for (const Placed& pl : placed) {
                const FontAtlas::Glyph& g = *pl.g;
                if (!g.visible) continue;
                const float gx = (p.x - pl.x) / s, gy = (p.y - baseline) / s;
                if (gx < g.x0 || gx >= g.x1 || gy < g.y0 || gy >= g.y1) continue;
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
                best = std::max(best, (value - 128.0f) / (128.0f / FontAtlas::Spread()));
            }
            return best * s;  // inside positive, sprite pixels
        };
        pt.Fill([&](Vector2 p) { return -(distance(p) + 5.0f); }, Color(0.3f, 0.12f, 0.45f));
        pt.Fill([&](Vector2 p) { return -distance(p); }, kWhite);
    }
}

}  // namespace platform
