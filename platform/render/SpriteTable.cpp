/*
 * Keeps the sprites the UI can draw by name, together with the paint functions of the engine's own
 * shapes. A paint function layers signed distances from SpriteShapes into the canvas it is handed,
 * and the signs of those distances decide what is covered. Lookups and changes go through one
 * process-wide Registry, built on first use from the engine table and extended by Add. The
 * registry holds pointers to the definitions and not copies, so a registered array must stay in
 * place until Remove has taken it out; SpriteRegistration ties that pair of calls to an object's
 * lifetime.
 */
#include "platform/render/SpriteTable.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Assert.h"
#include "platform/math/Color.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteShapes.h"

namespace platform {

namespace {

using namespace sprite_shapes;

const Color kWhite = Color::White();
const Color kShade(0.82f, 0.82f, 0.86f, 1.0f);

// A box filling the canvas less `inset`, corners rounded by `r`.
auto Box(const SpriteCanvas& pt, float inset, float r) {
    const Vector2 c = pt.C(), half(pt.W() * 0.5f - inset, pt.H() * 0.5f - inset);
    return [=](Vector2 p) { return RoundBox(p, c, half, r); };
}

void Button(SpriteCanvas& pt, float r) {
    const Vector2 c = pt.C();
    const float W = pt.W(), H = pt.H();
    // A darker lip at the bottom gives the button its depth.
    pt.Fill([&](Vector2 p) { return RoundBox(p, c, {W * 0.5f - 1, H * 0.5f - 1}, r); }, kShade);
    // The front box is 8 pixels shorter and shifted up by 4, so the top edges coincide and the lip
    // shows below: at H = 96 the shade spans y 1 to 95 and the white 9 to 95.
    pt.Fill(
        [&](Vector2 p) {
            return RoundBox(p, c + Vector2(0, 4), {W * 0.5f - 1, H * 0.5f - 5}, r);
        },
        kWhite);
}

void Disc(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    const float r = pt.W() * 0.5f - 1;
    pt.Fill([&](Vector2 p) { return Circle(p, c, r); }, kWhite);
}

// Sizes in atlas pixels; the border is the nine-slice border on every side.
constexpr SpriteDef kEngineSprites[] = {
    {"white", 8, 8, 0, [](SpriteCanvas& pt) { pt.Fill([](Vector2) { return -1.0f; }, kWhite); }},
    {"panel_rounded", 96, 96, 36, [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, 30), kWhite); }},
    {"panel_squared", 96, 96, 14, [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, 8), kWhite); }},
    {"panel_rounded_outline", 96, 96, 36,
     [](SpriteCanvas& pt) {
         // The ring straddles the box edge: inset 3 with thickness 5 covers 0.5 to 5.5 pixels from
         // the canvas side, which leaves room for the soft outer edge.
         auto b = Box(pt, 3, 30);
         pt.Fill([&](Vector2 p) { return Ring(b(p), 5); }, kWhite);
     }},
    {"button_rounded", 128, 96, 44, [](SpriteCanvas& pt) { Button(pt, 40); }},
    {"button_squared", 128, 96, 18, [](SpriteCanvas& pt) { Button(pt, 14); }},
    {"circle", 96, 96, 0, Disc},
    {"circle_outline", 96, 96, 0,
     [](SpriteCanvas& pt) {
         const Vector2 c = pt.C();
         const float r = pt.W() * 0.5f - 5;
         pt.Fill([&](Vector2 p) { return Ring(Circle(p, c, r), 7); }, kWhite);
     }},
    {"dot", 32, 32, 0, Disc},
    {"star", 96, 96, 0,
     [](SpriteCanvas& pt) {
         // A star reaches r above its centre but about 0.81 r below it, so the centre moves down:
         // with r = 44 the shape spans y from about 9 to 89 of 96.
         const Vector2 c = pt.C() + Vector2(0, -3);
         pt.Fill([&](Vector2 p) { return Star(p, c, 44, 0.45f); }, kWhite);
     }},
    {"star_empty", 96, 96, 0,
     [](SpriteCanvas& pt) {
         const Vector2 c = pt.C() + Vector2(0, -3);
         pt.Fill([&](Vector2 p) { return Ring(Star(p, c, 40, 0.45f), 6); }, kWhite);
     }},
    {"arrow", 96, 96, 0,
     [](SpriteCanvas& pt) {
         pt.Fill(
             [](Vector2 p) {
                 // The minimum of two distances is their union. The shaft ends at x = 56 and the
                 // head begins at x = 50, an overlap that hides the seam.
                 return std::min(RoundBox(p, {34, 48}, {22, 10}, 4),
                                 Triangle(p, {50, 82}, {50, 14}, {90, 48}));
             },
             kWhite);
     }},
    {"bar_rounded", 192, 48, 24,
     [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, pt.H() * 0.5f - 1), kWhite); }},
    {"bar_squared", 192, 48, 10, [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, 6), kWhite); }},
    {"bar_fill_rounded", 192, 48, 24,
     [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, pt.H() * 0.5f - 1), kWhite); }},
    {"bar_fill_squared", 192, 48, 10, [](SpriteCanvas& pt) { pt.Fill(Box(pt, 1, 6), kWhite); }},
    {"spike", 48, 72, 0,
     [](SpriteCanvas& pt) {
         pt.Fill(
             [](Vector2 p) {
                 return std::min(Circle(p, {24, 46}, 20), Triangle(p, {6, 40}, {42, 40}, {24, 2}));
             },
             kWhite);
     }},
    {"glow", 96, 96, 0,
     [](SpriteCanvas& pt) {
         const Vector2 c = pt.C();
         const float r = pt.W() * 0.5f;
         pt.Shade([](Vector2) { return -1.0f; },
                  [&](Vector2 p) {
                      // Alpha falls with the square of the distance left to the rim: 24 pixels out
                      // t is 0.5 and alpha 0.25, and the corners, about 67 pixels out, clamp to 0.
                      const float t = std::clamp(1.0f - Length(p - c) / r, 0.0f, 1.0f);
                      return Color(1, 1, 1, t * t);
                  });
     }},
    {"gradient_vertical", 8, 96, 0,
     [](SpriteCanvas& pt) {
         const float H = pt.H();
         pt.Shade([](Vector2) { return -1.0f; },
                  [&](Vector2 p) { return Color(1, 1, 1, p.y / H); });
     }},
};

// `names` is derived from `all`, so a change to `all` must be followed by Sort(). The views in
// `names` and the keys of `byName` point at the definitions' own strings.
struct Registry {
    std::vector<const SpriteDef*> all;
    std::unordered_map<std::string_view, const SpriteDef*> byName;
    std::vector<std::string_view> names;

    Registry() { Put(kEngineSprites); }
    void Put(std::span<const SpriteDef> sprites) {
        for (const SpriteDef& d : sprites) {
            all.push_back(&d);
            byName.emplace(d.name, &d);
        }
        Sort();
    }
    void Sort() {
        names.clear();
        for (const SpriteDef* d : all)
            names.push_back(d->name);
        std::sort(names.begin(), names.end());
    }
};

// A function-local static exists before the first registration uses it, whatever order translation
// units start in. A static SpriteRegistration finishes constructing after it and is therefore
// destroyed before it.
Registry& Sprites() {
    static Registry r;
    return r;
}

}  // namespace

const SpriteDef* SpriteTable::Find(std::string_view name) {
    const Registry& r = Sprites();
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<std::string_view>& SpriteTable::Names() {
    return Sprites().names;
}

std::span<const SpriteDef> SpriteTable::EngineSprites() {
    return kEngineSprites;
}

// Checks the whole span before Put touches the registry, so a refusal leaves nothing half added.
// Names are compared with the registry and with the earlier entries of the same span.
bool SpriteTable::Add(std::span<const SpriteDef> sprites) {
    Registry& r = Sprites();
    for (size_t i = 0; i < sprites.size(); ++i) {
        const std::string_view n = sprites[i].name;
        if (n.empty() || r.byName.contains(n)) return false;
        for (size_t j = 0; j < i; ++j)
            if (sprites[j].name == n) return false;
    }
    r.Put(sprites);
    return true;
}

// Works by the address of each definition, not by name: an equal copy of the table removes
// nothing, and a name owned by another table keeps its entry.
void SpriteTable::Remove(std::span<const SpriteDef> sprites) {
    Registry& r = Sprites();
    for (const SpriteDef& d : sprites) {
        std::erase(r.all, &d);
        if (const auto it = r.byName.find(d.name); it != r.byName.end() && it->second == &d)
            r.byName.erase(it);
    }
    r.Sort();
}

SpriteRegistration::SpriteRegistration(std::span<const SpriteDef> sprites) {
    const bool added = SpriteTable::Add(sprites);
    PLATFORM_ASSERT(added, "two sprite tables name the same sprite");
    // A refused span leaves sprites_ empty, so the destructor has nothing to remove.
    if (added) sprites_ = sprites;
}

SpriteRegistration::~SpriteRegistration() {
    if (!sprites_.empty()) SpriteTable::Remove(sprites_);
}

}  // namespace platform
