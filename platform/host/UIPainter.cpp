/*
 * Lays UI graphics out as textured quads and fans. Paint reduces a graphic's screen corners to a
 * Frame and passes it to the painter for its type, which works in plain local pixels from the
 * bottom-left corner. Frame::At carries those points to the screen, so the layout code needs no
 * handling of rotation. Particles of effects that are not Local are the exception and go out
 * directly in screen coordinates. The line and rim vectors are scratch, cleared before use, while
 * the set of reported sprite names keeps growing as long as the painter lives.
 */
#include "platform/host/UIPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteNames.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

float Len(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

UIPainter::UIPainter(FontAtlas& font, SpriteAtlas& sprites) : font_(font), sprites_(sprites) {}

void UIPainter::Piece(const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, const Color& c, UIDrawList::Source src, UIDrawList& out) {
    // Empty pieces are dropped here, so callers need not test for them: a sprite without a left
    // border, say, gives a sliced column from 0 to 0.
    if (x1 <= x0 || y1 <= y0) return;
    const Vector2 corners[4] = {f.At(x0, y0), f.At(x1, y0), f.At(x1, y1), f.At(x0, y1)};
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    out.AddQuad(corners, uvs, c, src);
}

void UIPainter::Paint(UIDrawList& out) {
    Engine* engine = Engine::TryCurrent();
    UISystem* ui = engine ? engine->FindSystem<UISystem>() : nullptr;
    if (!ui) return;
    ui->CollectDrawList(items_);
    for (const UIDrawItem& item : items_) {
        const UIGraphic* g = item.graphic;
        const RectTransform* rt = g ? g->GetRectTransform() : nullptr;
        if (!rt) continue;
        std::array<Vector2, 4> c;
        rt->ScreenCorners(c);
        Frame f;
        f.origin = c[0];
        const Vector2 right = c[3] - c[0], up = c[1] - c[0];
        f.width = Len(right);
        f.height = Len(up);
        // Written as negated comparisons so that NaN fails too; the last test catches infinite
        // sizes. What passes can be divided by below.
        if (!(f.width > 0.01f) || !(f.height > 0.01f) || !std::isfinite(f.width + f.height))
            continue;
        f.ex = right / f.width;
        f.ey = up / f.height;
        const Vector2 size = rt->Size();
        // A rect 200 units wide that covers 300 pixels gives 1.5 pixels per unit; a size near zero
        // falls back to 1 instead of being divided by.
        f.unitsX = size.x > 1e-4f ? f.width / size.x : 1.0f;
        f.unitsY = size.y > 1e-4f ? f.height / size.y : 1.0f;
        if (const auto* image = dynamic_cast<const UIImage*>(g)) {
            PaintImage(*image, f, out);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(g)) {
            PaintText(*label, f, out);
        } else if (const auto* particles = dynamic_cast<const UIParticles*>(g)) {
            PaintParticles(*particles, f, rt->pivot.x * f.width, rt->pivot.y * f.height, out);
        }
    }
}

void UIPainter::PaintImage(const UIImage& image, const Frame& frame, UIDrawList& out) {
    UIImage::SpriteLookup& lookup = image.lookup_;
    // The resolved sprite and tint are cached in the image and looked up again only when the name
    // or the atlas serial changes. A failed lookup is cached as well, with its fallback.
    if (lookup.atlas != sprites_.Serial() || lookup.name != image.sprite) {
        std::string_view base = "white";
        Color tint = Color::White();
        if (!image.sprite.empty() && !SpriteNames::Resolve(image.sprite, base, tint))
            base = image.sprite;
        const SpriteAtlas::Sprite* found = sprites_.Find(base);
        if (!found) {
            // The insert succeeds only for a new name, so an unknown sprite is logged once rather
            // than on each frame; PaintParticles shares the set.
            if (reported_.insert(image.sprite).second) {
                Console::Error("UI image '" + image.Owner().Name() + "': unknown sprite '" +
                               image.sprite + "', drawn as a plain rectangle");
            }
            found = sprites_.Find("white");
        }
        lookup.name = image.sprite;
        lookup.atlas = sprites_.Serial();
        lookup.sprite = found;
        lookup.tint = tint;
    }
    const auto* sp = static_cast<const SpriteAtlas::Sprite*>(lookup.sprite);
    if (!sp) return;
    const Color tint = lookup.tint;
    const Color color = image.DrawColor() * tint;
    if (color.a <= 0.0f) return;
    Frame f = frame;
    // Shrinks the frame to the sprite's proportions, centred. A 64x32 sprite (aspect 2) in a
    // 300x100 frame gets w = 200, and its origin moves 50 pixels along x. The origin has to move
    // first, since its offset needs the old width.
    if (image.preserveAspect && sp->height > 0) {
        const float aspect = static_cast<float>(sp->width) / static_cast<float>(sp->height);
        if (f.width / f.height > aspect) {
            const float w = f.height * aspect;
            f.origin = f.At((f.width - w) * 0.5f, 0);
            f.width = w;
        } else {
            const float h = f.width / aspect;
            f.origin = f.At(0, (f.height - h) * 0.5f);
            f.height = h;
        }
    }
    UIImage::ImageType type = image.type;
    // A bordered sprite filled sideways keeps its caps: the sliced picture grows with the
    // fill instead of being cut through its rounded end (progress bars).
    if (type == UIImage::ImageType::Filled && image.fillMethod == UIImage::FillMethod::Horizontal &&
        (sp->border[0] > 0 || sp->border[2] > 0)) {
        // With amount 0.25, fillOrigin 1 and a width of 200, the origin moves 150 pixels and the
        // width becomes 50, so the picture stays against the right edge.
        const float amount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        f.origin = f.At(image.fillOrigin == 1 ? f.width * (1.0f - amount) : 0.0f, 0.0f);
        f.width *= amount;
        type = UIImage::ImageType::Sliced;
    }
    const float W = f.width, H = f.height;
    const float du = sp->u1 - sp->u0, dv = sp->v1 - sp->v0;
    auto U = [&](float s) { return sp->u0 + du * s; };
    auto V = [&](float t) { return sp->v0 + dv * t; };

    switch (type) {
        case UIImage::ImageType::Simple:
            Piece(f, 0, 0, W, H, sp->u0, sp->v0, sp->u1, sp->v1, color, UIDrawList::Source::Sprite,
                  out);
            return;
        case UIImage::ImageType::Sliced: {
            // Borders are sprite pixels, one per canvas unit; they shrink together when the
            // rect is smaller than both.
            float l = sp->border[0] * f.unitsX, r = sp->border[2] * f.unitsX;
            float b = sp->border[1] * f.unitsY, t = sp->border[3] * f.unitsY;
            if (l + r > W && l + r > 0) {
                // Caps of 20 and 20 pixels in a width of 10 give k = 0.25, so 5 each, and the
                // middle column is left empty.
                const float k = W / (l + r);
                l *= k;
                r *= k;
            }
            if (b + t > H && b + t > 0) {
                const float k = H / (b + t);
                b *= k;
                t *= k;
            }
            const float xs[4] = {0, l, W - r, W};
            const float ys[4] = {0, b, H - t, H};
            // Atlas coordinates use the unscaled borders, so a shrunken cap still shows its whole
            // part of the sprite, squeezed rather than cut.
            const float us[4] = {sp->u0, sp->u0 + sp->border[0] / sprites_.Width(),
                                 sp->u1 - sp->border[2] / sprites_.Width(), sp->u1};
            const float vs[4] = {sp->v0, sp->v0 + sp->border[1] / sprites_.Height(),
                                 sp->v1 - sp->border[3] / sprites_.Height(), sp->v1};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    Piece(f, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1],
                          color, UIDrawList::Source::Sprite, out);
                }
            }
            return;
        }
        case UIImage::ImageType::Filled:
            break;
    }
    const float amount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (image.fillMethod == UIImage::FillMethod::Horizontal) {
        // The same fractions cut both the rect and the sprite, so the picture is revealed, not
        // squashed: amount 0.25 with fillOrigin 1 shows s from 0.75 to 1.
        const float s0 = image.fillOrigin == 1 ? 1.0f - amount : 0.0f;
        const float s1 = s0 + amount;
        Piece(f, W * s0, 0, W * s1, H, U(s0), sp->v0, U(s1), sp->v1, color,
              UIDrawList::Source::Sprite, out);
        return;
    }
    if (image.fillMethod == UIImage::FillMethod::Vertical) {
        const float t0 = image.fillOrigin == 1 ? 1.0f - amount : 0.0f;
        const float t1 = t0 + amount;
        Piece(f, 0, H * t0, W, H * t1, sp->u0, V(t0), sp->u1, V(t1), color,
              UIDrawList::Source::Sprite, out);
        return;
    }
    // Radial: a fan from the centre sweeping `amount` of a turn from the origin side.
    const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Degrees counter-clockwise from the x axis: origin 0 starts at the bottom, 1 at the right, 2
    // at the top, 3 at the left; other values are clamped into that range.
    const float start = startDeg[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount * (image.fillClockwise ? -1.0f : 1.0f);
    // Rim points are at most 4 degrees apart: a quarter turn gives ceil(22.5) + 1 = 24 points. Two
    // is the least, which keeps steps - 1 from being zero.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 4.0f)) + 1);
    rim_.clear();
    rimUv_.clear();
    for (int i = 0; i < steps; ++i) {
        const float a =
            (start + sweep * static_cast<float>(i) / static_cast<float>(steps - 1)) * 0.017453292f;
        const float dx = std::cos(a), dy = std::sin(a);
        // Onto the square's edge, so the fill covers the whole rect.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        // At 0 degrees k is 0.5 and the point is (1, 0.5), the middle of the right side; at 45
        // degrees k is about 0.707 and it is the corner (1, 1).
        const float s = 0.5f + dx * k, t = 0.5f + dy * k;
        rim_.push_back(f.At(W * s, H * t));
        rimUv_.push_back({U(s), V(t)});
    }
    out.AddFan(f.At(W * 0.5f, H * 0.5f), {U(0.5f), V(0.5f)}, rim_.data(), rimUv_.data(),
               static_cast<int>(rim_.size()), color);
}

void UIPainter::PaintText(const TextLabel& label, const Frame& f, UIDrawList& out) {
    if (label.text.empty()) return;
    const Color color = label.DrawColor();
    if (color.a <= 0.0f) return;
    const FontAtlas::Face face = label.bold ? FontAtlas::Face::Bold : FontAtlas::Face::Regular;
    if (!font_.HasFace(face)) return;
    // Glyph size in screen pixels along the rect's own axes.
    const float px = label.fontSize * f.unitsY;
    if (!(px > 0.5f) || !std::isfinite(px)) return;
    const float scale = px / FontAtlas::BakeSize();
    const std::string& text = label.text;

    // A missing glyph measures 0, matching the drawing loop, which skips it without moving the
    // pen; otherwise aligned lines would be off.
    auto advanceOf = [&](uint32_t cp) {
        const FontAtlas::Glyph* g = font_.Find(face, cp);
        return g ? g->advance * scale : 0.0f;
    };
    // Lines: explicit breaks, then (when wrapping) breaks at the last space that fits.
    lines_.clear();
    // Offsets are bytes into the text. widthAtSpace is the width before the last space, so a
    // wrapped line is aligned without that space.
    size_t lineBegin = 0, lastSpace = std::string::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t cp = FontAtlas::NextCodepoint(text, i);
        if (cp == '\n') {
            lines_.push_back({lineBegin, at, width});
            lineBegin = i;
            width = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const float adv = advanceOf(cp);
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        // With 10-pixel glyphs and a width of 45, "abc def" stands at 40 when d arrives; 50 is too
        // much, so the line ends at the space with width 30. A word with no space before it on its
        // line is left to overrun.
        if (label.wrap && width + adv > f.width && lastSpace != std::string::npos && cp != ' ') {
            lines_.push_back({lineBegin, lastSpace, widthAtSpace});
            lineBegin = lastSpace + 1;
            // Measure what moved to the new line.
            width = 0.0f;
            // The index i is already past the current character, so this loop counts it too, and
            // the continue below keeps its advance from being added twice.
            for (size_t k = lineBegin; k < i;)
                width += advanceOf(FontAtlas::NextCodepoint(text, k));
            lastSpace = std::string::npos;
            continue;
        }
        width += adv;
    }
    // Pushed even when empty, so lines_ holds at least one entry and size() - 1 below cannot wrap
    // around.
    lines_.push_back({lineBegin, text.size(), width});

    const float ascent = font_.Ascent(face) * scale;
    const float descent = font_.Descent(face) * scale;
    const float lineHeight = font_.LineHeight(face) * scale;
    const float blockHeight = static_cast<float>(lines_.size() - 1) * lineHeight + ascent - descent;
    const float va = label.VerticalAnchor(), ha = label.HorizontalAnchor();
    // In a height of 100, a block of 40 gets its top at 100 for anchor 1, at 70 for 0.5, and at 40
    // for 0, where its bottom meets the rect's.
    const float top = f.height * va + blockHeight * (1.0f - va);
    float baseline = top - ascent;
    for (const Line& line : lines_) {
        // The anchor shares out the spare width: 0 is left, 0.5 centred, 1 right. For an overlong
        // line the spare is negative and the text sticks out of the rect.
        float pen = (f.width - line.width) * ha;
        for (size_t i = line.begin; i < line.end;) {
            const uint32_t cp = FontAtlas::NextCodepoint(text, i);
            const FontAtlas::Glyph* g = font_.Find(face, cp);
            if (!g) continue;
            if (g->visible) {
                Piece(f, pen + g->x0 * scale, baseline + g->y0 * scale, pen + g->x1 * scale,
                      baseline + g->y1 * scale, g->u0, g->v0, g->u1, g->v1, color,
                      UIDrawList::Source::Glyph, out);
            }
            pen += g->advance * scale;
        }
        baseline -= lineHeight;
    }
}

void UIPainter::PaintParticles(const UIParticles& particles, const Frame& f, float pivotX,
                               float pivotY, UIDrawList& out) {
    const ParticleEffect* fx = particles.Effect();
    if (!fx || fx->ParticleCount() == 0) return;
    std::string_view base = "dot";
    Color tint = Color::White();
    if (!particles.sprite.empty() && !SpriteNames::Resolve(particles.sprite, base, tint))
        base = particles.sprite;
    const SpriteAtlas::Sprite* sp = sprites_.Find(base);
    if (!sp) {
        if (reported_.insert(particles.sprite).second) {
            Console::Error("UI particles '" + particles.Owner().Name() + "': unknown sprite '" +
                           particles.sprite + "', drawn as squares");
        }
        sp = sprites_.Find("white");
        if (!sp) return;
    }
    const Color color = particles.DrawColor() * tint;
    const bool local = fx->simulationSpace == ParticleEffect::SimulationSpace::Local;
    const float endFactor = std::isfinite(fx->endSizeFactor) ? fx->endSizeFactor : 1.0f;
    for (const Particle& p : fx->Particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color * color;
        if (fx->fadeOut) c.a *= 1.0f - t;
        if (c.a <= 0.0f) continue;
        // The size runs linearly from p.size to p.size * endFactor over the particle's life: size
        // 10, factor 0.2 and t = 0.5 give a half size of 5 * 0.6 = 3.
        const float half = 0.5f * p.size * (1.0f + (endFactor - 1.0f) * t);
        if (local) {
            const float x = pivotX + p.position.x * f.unitsX, y = pivotY + p.position.y * f.unitsY;
            const float hx = half * f.unitsX, hy = half * f.unitsY;
            Piece(f, x - hx, y - hy, x + hx, y + hy, sp->u0, sp->v0, sp->u1, sp->v1, c,
                  UIDrawList::Source::Sprite, out);
        } else {
            // Positions and sizes are taken as screen pixels here, so the frame is bypassed and
            // the quad stays upright even in a rotated rect.
            out.AddRect(p.position.x - half, p.position.y - half, p.position.x + half,
                        p.position.y + half, sp->u0, sp->v0, sp->u1, sp->v1, c,
                        UIDrawList::Source::Sprite);
        }
    }
}

}  // namespace platform
