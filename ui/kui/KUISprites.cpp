/*
 * Draws the kit's icons, emoticons and popup cards from formulas. Each drawing function layers
 * Fill calls on a canvas, and a Fill takes a signed-distance function, negative inside the shape,
 * with a colour; later fills cover earlier ones. std::min joins shapes, std::max intersects them,
 * and subtracting a number grows a shape by that many units. y runs upward and angles run
 * counter-clockwise in degrees from the right. The table at the end ties names to drawing
 * functions, and a static object hands it to the engine.
 */
#include "ui/kui/KUISprites.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Color.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteShapes.h"

namespace KUI {

namespace {

using platform::Color;
using platform::SpriteCanvas;
using platform::SpriteDef;
using platform::Vector2;
using namespace platform::sprite_shapes;

// Shapes are white so an image's colour tints them; the coin, the emoticons and the words
// keep colours of their own.
const Color kWhite = Color::White();
const Color kFace(1.0f, 0.82f, 0.22f, 1.0f);
const Color kFaceRim(0.9f, 0.6f, 0.1f, 1.0f);
const Color kInk(0.25f, 0.16f, 0.1f, 1.0f);

// A pointing hand: palm, raised index finger, folded fingers and a thumb, with a dark rim.
void Hand(SpriteCanvas& pt) {
    auto shape = [](Vector2 p) {
        float d = RoundBox(p, {50, 30}, {22, 20}, 10);
        d = std::min(d, Segment(p, {40, 42}, {40, 86}, 9));
        d = std::min(d, Segment(p, {58, 46}, {60, 54}, 8));
        d = std::min(d, Segment(p, {72, 40}, {73, 48}, 7));
        d = std::min(d, Segment(p, {28, 30}, {14, 46}, 8));
        return d;
    };
    // The same outline grown by 3 units goes down first, so the white hand painted over it leaves
    // a thin rim. With the two fills swapped, ink would cover the hand.
    pt.Fill([&](Vector2 p) { return shape(p) - 3.0f; }, kInk);
    pt.Fill(shape, kWhite);
}

void Coin(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    const Color rim(0.92f, 0.65f, 0.1f);
    // Layers run from back to front. The gold face sits 2 units above the centre, so the darker
    // disc shows 6 units below it but only 2 above, which gives the coin its thickness.
    pt.Fill([&](Vector2 p) { return Circle(p, c, 44); }, Color(0.85f, 0.55f, 0.08f));
    pt.Fill([&](Vector2 p) { return Circle(p, c + Vector2(0, 2), 40); }, Color(1.0f, 0.8f, 0.2f));
    pt.Fill([&](Vector2 p) { return Ring(Circle(p, c + Vector2(0, 2), 30), 4); }, rim);
    pt.Fill([&](Vector2 p) { return RoundBox(p, c + Vector2(0, 2), {7, 18}, 6); }, rim);
    pt.Fill([&](Vector2 p) { return Circle(p, c + Vector2(-18, 22), 6); }, Color(1, 1, 1, 0.7f));
}

void Pause(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            // Half-widths of 9 at offsets of 15 leave a gap of 12: around a centre of 48 the bars
            // cover x 24 to 42 and 54 to 72.
            return std::min(RoundBox(p, c + Vector2(-15, 0), {9, 30}, 5),
                            RoundBox(p, c + Vector2(15, 0), {9, 30}, 5));
        },
        kWhite);
}

void Play(SpriteCanvas& pt) {
    pt.Fill([](Vector2 p) { return Triangle(p, {30, 16}, {30, 80}, {80, 48}) - 3.0f; }, kWhite);
}

// The arrowhead's corners are absolute while the arc follows the centre. The arc ends at (74, 48),
// just under the arrowhead's base at y 50, so changing its radius or end angle means moving the
// triangle too.
void Restart(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            // Three quarters of a ring running counter-clockwise to the right side, where an
            // arrowhead points on along it.
            return std::min(Arc(p, c, 26, 10, 75, 360),
                            Triangle(p, {61, 50}, {91, 50}, {76, 71}) - 1.0f);
        },
        kWhite);
}

void Vibration(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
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
}

void VibrationOff(SpriteCanvas& pt) {
    Vibration(pt);
    pt.Fill([](Vector2 p) { return Segment(p, {20, 20}, {76, 76}, 5); }, kWhite);
}

void Close(SpriteCanvas& pt) {
    pt.Fill(
        [](Vector2 p) {
            return std::min(Segment(p, {24, 24}, {72, 72}, 8), Segment(p, {24, 72}, {72, 24}, 8));
        },
        kWhite);
}

void Check(SpriteCanvas& pt) {
    pt.Fill(
        [](Vector2 p) {
            return std::min(Segment(p, {20, 50}, {40, 28}, 8), Segment(p, {40, 28}, {78, 70}, 8));
        },
        kWhite);
}

void Settings(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            const Vector2 q = p - c;
            const float a = std::atan2(q.y, q.x);
            // Eight cosine periods around the circle give eight teeth. Scaling by 3 before
            // clamping flattens tops and gaps and steepens the flanks between them. At angle 0 the
            // clamp yields 1 and a radius of 36; at 22.5 degrees it yields -1 and a radius of 26.
            const float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * 5.0f;
            const float gear = Length(q) - (31.0f + teeth);
            return std::max(gear, -Circle(p, c, 13));
        },
        kWhite);
}

void Eye(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            // The overlap of two circles of radius 52, centred 34 above and below the middle, is a
            // lens 18 units high each way and about 39 wide each way. Ring then keeps just its
            // outline.
            const float lens =
                std::max(Circle(p, c + Vector2(0, -34), 52), Circle(p, c + Vector2(0, 34), 52));
            return Ring(lens, 6);
        },
        kWhite);
    pt.Fill([&](Vector2 p) { return Circle(p, c, 12); }, kWhite);
}

// Emoticons: a yellow face, then eyes and mouth.
Vector2 Face(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    pt.Fill([&](Vector2 p) { return Circle(p, c, 44); }, kFaceRim);
    pt.Fill([&](Vector2 p) { return Circle(p, c, 40); }, kFace);
    return c;
}

void Eyes(SpriteCanvas& pt, Vector2 c, float r) {
    pt.Fill(
        [&](Vector2 p) {
            return std::min(Circle(p, c + Vector2(-14, 10), r), Circle(p, c + Vector2(14, 10), r));
        },
        kInk);
}

// Works in units of s around c, then multiplies by s so the result is again a distance in canvas
// units. With s = 10 the tip lies 11 units below c.
float Heart(Vector2 p, Vector2 c, float s) {
    const Vector2 q((p.x - c.x) / s, (p.y - c.y) / s);
    const float lobes = std::min(Circle(q, {-0.5f, 0.25f}, 0.55f), Circle(q, {0.5f, 0.25f}, 0.55f));
    const float tip = Triangle(q, {-1.0f, 0.1f}, {1.0f, 0.1f}, {0.0f, -1.1f});
    return std::min(lobes, tip) * s;
}

void Happy(SpriteCanvas& pt) {
    const Vector2 c = Face(pt), mouth = c + Vector2(0, -2);
    Eyes(pt, c, 6);
    pt.Fill([&](Vector2 p) { return Arc(p, mouth, 18, 6, 200, 340); }, kInk);
}

void Love(SpriteCanvas& pt) {
    const Vector2 c = Face(pt), mouth = c + Vector2(0, -2);
    pt.Fill(
        [&](Vector2 p) {
            return std::min(Heart(p, c + Vector2(-15, 12), 10), Heart(p, c + Vector2(15, 12), 10));
        },
        Color(0.93f, 0.2f, 0.3f));
    pt.Fill([&](Vector2 p) { return Arc(p, mouth, 16, 6, 200, 340); }, kInk);
}

void Cool(SpriteCanvas& pt) {
    const Vector2 c = Face(pt), mouth = c + Vector2(4, -4);
    pt.Fill(
        [&](Vector2 p) {
            return std::min(std::min(RoundBox(p, c + Vector2(-15, 12), {13, 9}, 5),
                                     RoundBox(p, c + Vector2(15, 12), {13, 9}, 5)),
                            RoundBox(p, c + Vector2(0, 17), {30, 2.5f}, 2));
        },
        Color(0.1f, 0.1f, 0.12f));
    pt.Fill([&](Vector2 p) { return Arc(p, mouth, 14, 5, 210, 330); }, kInk);
}

void Sad(SpriteCanvas& pt) {
    const Vector2 c = Face(pt), mouth = c + Vector2(0, -24);
    Eyes(pt, c, 6);
    // The upper part of a circle centred well below the face gives a frown; the smiles use the
    // lower part, 200 to 340 degrees.
    pt.Fill([&](Vector2 p) { return Arc(p, mouth, 16, 6, 30, 150); }, kInk);
}

void Cry(SpriteCanvas& pt) {
    Sad(pt);
    const Vector2 c = pt.C();
    pt.Fill(
        [&](Vector2 p) {
            return std::min(
                Circle(p, c + Vector2(-16, -6), 6),
                Triangle(p, c + Vector2(-22, -5), c + Vector2(-10, -5), c + Vector2(-16, 6)));
        },
        Color(0.3f, 0.6f, 1.0f));
}

// Crossed-out eyes and a small round mouth.
void Dizzy(SpriteCanvas& pt) {
    const Vector2 c = Face(pt), mouth = c + Vector2(0, -14);
    for (float side : {-14.0f, 14.0f}) {
        const Vector2 e = c + Vector2(side, 10);
        pt.Fill(
            [&](Vector2 p) {
                return std::min(Segment(p, e + Vector2(-6, -6), e + Vector2(6, 6), 2.5f),
                                Segment(p, e + Vector2(-6, 6), e + Vector2(6, -6), 2.5f));
            },
            kInk);
    }
    pt.Fill([&](Vector2 p) { return Ring(Circle(p, mouth, 7), 4); }, kInk);
}

// A white popup card whose top edge carries a band of its variant's colour. The band lies
// inside the top border, so slicing stretches it sideways only.
constexpr Color kPopupAccents[] = {
    {0.24f, 0.55f, 0.95f, 1.0f},  // blue
    {0.30f, 0.80f, 0.42f, 1.0f},  // green
    {0.62f, 0.63f, 0.67f, 1.0f},  // grey
    {0.96f, 0.42f, 0.66f, 1.0f},  // pink
    {1.00f, 0.60f, 0.20f, 1.0f},  // orange
};

// The accent is a template argument so that each colour becomes a separate function with the same
// plain signature as the other drawings. It must be a valid index into kPopupAccents.
template <int Accent>
void PopupCard(SpriteCanvas& pt) {
    const Vector2 c = pt.C();
    const Vector2 half(pt.W() * 0.5f - 1.0f, pt.H() * 0.5f - 1.0f);
    auto card = [=](Vector2 p) { return RoundBox(p, c, half, 40); };
    pt.Fill(card, kWhite);
    const float bandFrom = pt.H() - 46.0f;
    // Intersecting with the card keeps the band inside its rounded corners. At a height of 128 the
    // band starts at y 82, above the 56-unit top border's lower edge at 72.
    pt.Fill([&](Vector2 p) { return std::max(card(p), bandFrom - p.y); }, kPopupAccents[Accent]);
}

// Columns are name, width, height, slicing border and drawing function; a border of 0 is used for
// pictures that are not sliced. The number in PopupCard must match the colour's position in
// kPopupAccents. Word entries give a text in place of a function.
constexpr SpriteDef kSprites[] = {
    {"hand", 96, 96, 0, Hand},
    {"popup_blue", 128, 128, 56, PopupCard<0>},
    {"popup_green", 128, 128, 56, PopupCard<1>},
    {"popup_grey", 128, 128, 56, PopupCard<2>},
    {"popup_pink", 128, 128, 56, PopupCard<3>},
    {"popup_orange", 128, 128, 56, PopupCard<4>},
    {"icon_coin", 96, 96, 0, Coin},
    {"icon_pause", 96, 96, 0, Pause},
    {"icon_play", 96, 96, 0, Play},
    {"icon_restart", 96, 96, 0, Restart},
    {"icon_vibration_on", 96, 96, 0, Vibration},
    {"icon_vibration_off", 96, 96, 0, VibrationOff},
    {"icon_close", 96, 96, 0, Close},
    {"icon_check", 96, 96, 0, Check},
    {"icon_settings", 96, 96, 0, Settings},
    {"icon_eye", 96, 96, 0, Eye},
    {"emoji_happy", 96, 96, 0, Happy},
    {"emoji_love", 96, 96, 0, Love},
    {"emoji_cool", 96, 96, 0, Cool},
    {"emoji_sad", 96, 96, 0, Sad},
    {"emoji_cry", 96, 96, 0, Cry},
    {"emoji_dizzy", 96, 96, 0, Dizzy},
    SpriteDef::Word("word_great", "GREAT!"),
    SpriteDef::Word("word_fantastic", "FANTASTIC!"),
    SpriteDef::Word("word_awesome", "AWESOME!"),
    SpriteDef::Word("word_bravo", "BRAVO!"),
    SpriteDef::Word("word_completed", "COMPLETED!"),
};

// Being constexpr, the table is complete before this constructor runs, and the colours defined
// above are initialised earlier in the same file. Keep this object below them.
const platform::SpriteRegistration kRegistration{kSprites};

}  // namespace

// The span views static storage, so it stays valid for the program's lifetime.
std::span<const SpriteDef> KUISprites() {
    return kSprites;
}

}  // namespace KUI
