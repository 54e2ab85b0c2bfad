/*
 * Checks what the UI painter puts into its draw list, and the sprite and font atlases it draws
 * from, by measuring vertices, indices and pixels on the CPU. The fixture builds a canvas in a
 * test world; each test adds elements, and Paint runs a frame and returns a new list. Bounds and
 * Area then turn that list into edges and covered pixels to compare with values worked out from
 * the element's rect. Screen coordinates have y pointing up, and quads take four vertices and six
 * indices each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/host/UIPainter.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteNames.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace platform;

// Starts inside out, so the first vertex sets all four edges. With no vertices it stays inside
// out.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Measures the vertices from firstVertex up to but not including endVertex, with both clamped to
// the list. As a quad has four vertices, piece n is the range n * 4 to (n + 1) * 4.
Box Bounds(const UIDrawList& d, size_t firstVertex = 0, size_t endVertex = SIZE_MAX) {
    Box b;
    const size_t end = std::min(endVertex, d.vertices.size());
    const size_t first = std::min(firstVertex, end);
    for (const UIDrawList::Vertex& v : std::span(d.vertices).subspan(first, end - first)) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

// Area covered by the triangles, in square pixels.
float Area(const UIDrawList& d) {
    float a = 0.0f;
    // Writing the test as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // around for an empty list.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const auto& p = d.vertices[d.indices[i]];
        const auto& q = d.vertices[d.indices[i + 1]];
        const auto& r = d.vertices[d.indices[i + 2]];
        // Half the cross product of two edges. The absolute value makes the winding irrelevant,
        // but overlapping triangles are counted twice, so an overlap shows up as too much area.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

class UIPainterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and outlives a test, and one test here changes it, so it is
        // set again each time.
        Screen::SetSize(1080, 1920);
        canvas_ = &world_.Add<Canvas>("Canvas");
        // Called for its effect alone; the result is not used.
        UISystem::Get();
    }
    // Adds an element under the canvas. The size is in canvas units, and the position is an offset
    // from the canvas centre, as the expected edges in the tests show.
    RectTransform& Element(const char* name, Vector2 size, Vector2 pos = {0, 0}) {
        SceneObject& o = world_.Create(name, &canvas_->Owner());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.AnchoredPosition(pos);
        return rt;
    }
    UIDrawList Paint() {
        // A frame runs before painting, so each call paints the state after the changes a test has
        // just made. The list is new each time and holds nothing from earlier calls.
        world_.Step(1);
        UIDrawList out;
        painter_.Paint(out);
        return out;
    }

    // The order of these members matters: the sprite atlas points to the font atlas and the
    // painter is built from both, so each is made after what it needs and destroyed before it.
    platform::testing::World world_;
    FontAtlas font_{CREW_FONT_DIR};
    SpriteAtlas sprites_{&font_};
    UIPainter painter_{font_, sprites_};
    Canvas* canvas_ = nullptr;
};

TEST_F(UIPainterFixture, ImageFillsItsScreenRect) {
    auto& img = Element("Panel", {400, 200}, {100, -50}).Owner().AddComponent<UIImage>();
    img.sprite = "panel_rounded_blue";
    const UIDrawList d = Paint();
    // Six indices are two triangles, so the image is a single quad.
    ASSERT_EQ(d.indices.size(), 6u);
    const Box b = Bounds(d);
    // Canvas units equal pixels at the reference resolution; centred at (540, 960) + offset.
    EXPECT_NEAR(b.x0, 540 + 100 - 200, 0.01f);
    EXPECT_NEAR(b.x1, 540 + 100 + 200, 0.01f);
    EXPECT_NEAR(b.y0, 960 - 50 - 100, 0.01f);
    EXPECT_NEAR(b.y1, 960 - 50 + 100, 0.01f);
    Color blue;
    ASSERT_TRUE(SpriteNames::PaletteColor("blue", blue));
    EXPECT_EQ(d.vertices[0].color, blue) << "a colour-variant name tints the base sprite";
}

TEST_F(UIPainterFixture, SlicedImageKeepsBorders) {
    auto& img = Element("Panel", {600, 300}).Owner().AddComponent<UIImage>();
    img.sprite = "panel_rounded";
    img.type = UIImage::ImageType::Sliced;
    const UIDrawList d = Paint();
    // Three columns by three rows of quads: four corners, four edges and the middle.
    ASSERT_EQ(d.indices.size(), 9u * 6u);
    const float border = sprites_.Find("panel_rounded")->border[0];
    // The bottom-left piece is border x border, whatever the rect's size.
    const Box corner = Bounds(d, 0, 4);
    EXPECT_NEAR(corner.x1 - corner.x0, border, 0.01f);
    EXPECT_NEAR(corner.y1 - corner.y0, border, 0.01f);
    // The pieces have to add up to the whole rect; a gap would make the sum too small and an
    // overlap too large.
    EXPECT_NEAR(Area(d), 600.0f * 300.0f, 1.0f);
}

TEST_F(UIPainterFixture, FilledImagesCoverTheirAmount) {
    auto& img = Element("Bar", {400, 100}).Owner().AddComponent<UIImage>();
    img.sprite = "bar_fill_rounded";
    img.type = UIImage::ImageType::Filled;
    // Origin picks the side a fill starts from. The area depends on the amount alone, so one
    // formula serves all methods: an amount of 0.25 covers 10000 of the 40000 square pixels.
    const struct {
        UIImage::FillMethod method;
        int origin;
        float amount;
    } cases[] = {
        {UIImage::FillMethod::Horizontal, 0, 0.25f}, {UIImage::FillMethod::Horizontal, 1, 0.6f},
        {UIImage::FillMethod::Vertical, 0, 0.5f},    {UIImage::FillMethod::Radial360, 0, 0.25f},
        {UIImage::FillMethod::Radial360, 2, 0.75f},  {UIImage::FillMethod::Radial360, 3, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                          << " amount " << c.amount);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.FillAmount(c.amount);
        const UIDrawList d = Paint();
        // Allows an error of one percent of the full rect, 400 square pixels, whatever the amount.
        EXPECT_NEAR(Area(d), 400.0f * 100.0f * c.amount, 400.0f * 100.0f * 0.01f);
    }
    // Horizontal from the right ends at the right edge.
    img.fillMethod = UIImage::FillMethod::Horizontal;
    img.fillOrigin = 1;
    img.FillAmount(0.3f);
    const Box b = Bounds(Paint());
    EXPECT_NEAR(b.x1, 540 + 200, 0.01f);
    // 0.3 of 400 is 120, so the fill runs from 620 to the rect's right edge at 740.
    EXPECT_NEAR(b.x0, 540 + 200 - 120, 0.01f);
    img.FillAmount(0.0f);
    // An amount of zero adds nothing to the list, not even a quad without width.
    EXPECT_TRUE(Paint().Empty());
}

// A bordered sprite filled sideways keeps both caps: nine pieces over the filled part, the
// end column as wide as the border, instead of a cut through the rounded end.
TEST_F(UIPainterFixture, HorizontalFillOfABorderedSpriteKeepsItsCaps) {
    auto& img = Element("Bar", {400, 100}).Owner().AddComponent<UIImage>();
    img.sprite = "bar_fill_rounded";
    img.type = UIImage::ImageType::Filled;
    img.fillMethod = UIImage::FillMethod::Horizontal;
    img.FillAmount(0.5f);
    const UIDrawList d = Paint();
    ASSERT_EQ(d.vertices.size(), 9u * 4u);
    const Box all = Bounds(d);
    EXPECT_NEAR(all.x0, 540 - 200, 0.01f);
    // Half of the 400 units is filled, so the pieces span 340 to 540 and the cap sits at the cut,
    // not at the rect's own right edge.
    EXPECT_NEAR(all.x1, 540, 0.01f);
    // Pieces are laid out row by row from the bottom, so the third quad ends the bottom row.
    const Box rightCap = Bounds(d, 2 * 4, 3 * 4);  // bottom row, last column
    // Border units times screen width over reference width; the factor is 1 at this size.
    const float border = 24.0f * 1080.0f / 1080.0f;
    EXPECT_NEAR(rightCap.x1 - rightCap.x0, border, 0.01f);
    EXPECT_NEAR(rightCap.x1, 540, 0.01f);
}

TEST_F(UIPainterFixture, TextIsAlignedAndWrappedInsideItsRect) {
    auto& label = Element("Label", {600, 400}).Owner().AddComponent<TextLabel>();
    label.text = "Level 12";
    label.fontSize = 80;
    label.wrap = false;
    // The rect is 600 x 400 around (540, 960), so its edges are at 240, 840, 760 and 1160. All
    // real coordinates are positive, which leaves -1 free to mean no check.
    const struct {
        TextLabel::Alignment alignment;
        float left, right, bottom, top;  // where the text block must sit, -1: anywhere
    } cases[] = {
        {TextLabel::Alignment::UpperLeft, 240, -1, -1, 1160},
        {TextLabel::Alignment::LowerRight, -1, 840, 760, -1},
        {TextLabel::Alignment::MiddleCenter, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        label.alignment = c.alignment;
        const UIDrawList d = Paint();
        // "Level 12" has eight characters, but the space gives no quad.
        ASSERT_EQ(d.indices.size(), 7u * 6u) << "one quad per visible glyph";
        const Box b = Bounds(d);
        for (const auto& v : d.vertices)
            EXPECT_EQ(v.mode, float(UIDrawList::Source::Glyph));
        // The bounds are those of the inked glyphs, which do not fill their line box, so the
        // limits are loose and looser vertically than sideways.
        if (c.left >= 0) {
            EXPECT_NEAR(b.x0, c.left, 12.0f);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(b.x1, c.right, 12.0f);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(b.y0, c.bottom, 30.0f);
        }
        if (c.top >= 0) {
            EXPECT_NEAR(b.y1, c.top, 30.0f);
        }
        if (c.alignment == TextLabel::Alignment::MiddleCenter) {
            EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 540.0f, 10.0f);
        }
        // One line at font size 80 stays under 90 pixels; the wrapped text below has to exceed
        // 120, which a single line cannot reach.
        EXPECT_LT(b.y1 - b.y0, 90.0f);
    }
    // Wrapping puts words on new lines within the width.
    label.text = "one two three four five six seven";
    label.wrap = true;
    label.alignment = TextLabel::Alignment::UpperLeft;
    const Box wrapped = Bounds(Paint());
    EXPECT_LE(wrapped.x1 - wrapped.x0, 600.0f + 1.0f);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 120.0f) << "several lines";
    // This text is far too narrow to wrap, so only the newline can move the second letter down.
    label.text = "a\nb";
    const Box two = Bounds(Paint());
    EXPECT_GT(two.y1 - two.y0, 80.0f);
}

TEST_F(UIPainterFixture, CanvasScaleAndHiddenCanvases) {
    Screen::SetSize(540, 960);
    auto& img = Element("Panel", {400, 200}).Owner().AddComponent<UIImage>();
    // 540 / 1080 gives a scale of 0.5, so 400 units become 200 pixels.
    Box b = Bounds(Paint());
    EXPECT_NEAR(b.x1 - b.x0, 200.0f, 0.5f) << "half the reference resolution, half the size";
    canvas_->Enabled(false);
    EXPECT_TRUE(Paint().Empty());
    // The canvas has to be on again here, or the next check would pass without testing the alpha.
    canvas_->Enabled(true);
    img.color.a = 0.0f;
    EXPECT_TRUE(Paint().Empty()) << "invisible graphics cost nothing";
}

TEST_F(UIPainterFixture, UnknownSpriteIsReportedOnceAndDrawnPlain) {
    auto& img = Element("Panel", {100, 100}).Owner().AddComponent<UIImage>();
    img.sprite = "no_such_sprite";
    EXPECT_EQ(Paint().indices.size(), 6u);
    // Painted a second time so that the count below shows the error is not repeated every frame.
    Paint();
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world_.Log().Contains(LogLevel::Error,
                                      "UI image 'Panel': unknown sprite 'no_such_sprite'"));
}

TEST(SpriteAtlas, DrawsEverySpriteTheUIUses) {
    // The world's log is read at the end, so the world is made before the atlases that may report
    // errors.
    platform::testing::World world;
    FontAtlas font(CREW_FONT_DIR);
    SpriteAtlas atlas(&font);
    for (std::string_view name : SpriteNames::Base()) {
        SCOPED_TRACE(name);
        const SpriteAtlas::Sprite* s = atlas.Find(name);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->width, 0);
        // Something visible is drawn in every sprite.
        size_t opaque = 0;
        // Texture coordinates are fractions of the atlas; multiplying by its size gives the
        // sprite's first pixel.
        const int x0 = int(s->u0 * atlas.Width()), y0 = int(s->v0 * atlas.Height());
        // Pixels take four bytes with alpha last, hence * 4 + 3. The comparison adds 1 for each
        // pixel more than half opaque.
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                opaque += atlas.Pixels()[(size_t(y0 + y) * atlas.Width() + x0 + x) * 4 + 3] > 128;
        // More than one pixel in fifty must be opaque: a 100 x 100 sprite needs over 200. The bar
        // is low so that thin shapes pass.
        EXPECT_GT(opaque, size_t(s->width * s->height) / 50);
    }
    EXPECT_EQ(atlas.Find("nope"), nullptr);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(SpriteAtlas, CircleIsRoundAndWhite) {
    // Made without a font; the circle is a plain shape and has to be drawn all the same.
    SpriteAtlas atlas(nullptr);
    const SpriteAtlas::Sprite* s = atlas.Find("circle");
    ASSERT_NE(s, nullptr);
    const int x0 = int(s->u0 * atlas.Width()), y0 = int(s->v0 * atlas.Height());
    auto px = [&](int x, int y) {
        return &atlas.Pixels()[(size_t(y0 + y) * atlas.Width() + x0 + x) * 4];
    };
    EXPECT_EQ(px(s->width / 2, s->height / 2)[3], 255);
    EXPECT_EQ(px(s->width / 2, s->height / 2)[0], 255);
    // A pixel near the corner of the square lies outside the circle and must be fully transparent.
    EXPECT_EQ(px(1, 1)[3], 0);
    const uint32_t v = atlas.Version();
    atlas.Find("circle");
    EXPECT_EQ(atlas.Version(), v) << "a sprite is drawn once";
}

TEST(FontAtlas, GlyphsMetricsAndMissingFiles) {
    platform::testing::World world;
    FontAtlas font(CREW_FONT_DIR);
    ASSERT_TRUE(font.HasFace(FontAtlas::Face::Regular));
    ASSERT_TRUE(font.HasFace(FontAtlas::Face::Bold));
    const FontAtlas::Glyph* a = font.Find(FontAtlas::Face::Regular, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->visible);
    EXPECT_GT(a->advance, 20.0f);
    EXPECT_GT(a->y1, 30.0f) << "a capital rises well above the baseline";
    // A space still has an entry, since text needs its advance, but it has nothing to draw.
    EXPECT_FALSE(font.Find(FontAtlas::Face::Regular, ' ')->visible);
    // Shows that advances come from the glyphs themselves and are not one fixed width.
    EXPECT_GT(font.Find(FontAtlas::Face::Regular, 'W')->advance,
              font.Find(FontAtlas::Face::Regular, 'i')->advance);
    EXPECT_GT(font.Ascent(FontAtlas::Face::Regular), 0.0f);
    // Measured upwards from the baseline, so the part below it is negative.
    EXPECT_LT(font.Descent(FontAtlas::Face::Regular), 0.0f);
    // A character the font lacks falls back to '?'.
    EXPECT_EQ(font.Find(FontAtlas::Face::Regular, 0x4E2D),
              font.Find(FontAtlas::Face::Regular, '?'));

    // A missing directory does not make construction fail; the faces are absent, lookups give null
    // and the cause goes to the log.
    FontAtlas none("/nonexistent");
    EXPECT_FALSE(none.HasFace(FontAtlas::Face::Regular));
    EXPECT_EQ(none.Find(FontAtlas::Face::Regular, 'A'), nullptr);
    EXPECT_TRUE(
        world.Log().Contains(LogLevel::Error, "cannot read '/nonexistent/Quicksand-Regular.ttf'"));
}

TEST(FontAtlas, Utf8Decoding) {
    // Decoding joins the payload bits: C3 A9 gives (3 << 6) + 0x29 = 0xE9. A bad byte becomes
    // 0xFFFD and only that byte is used up, so in E2 28 A1 the 0x28 is still read as itself and
    // the lone A1 is a second error. The FF literal is split from the "a" because the hex escape
    // would otherwise take the letter in as a digit.
    const struct {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
        {"\xC3", {0xFFFD}},
        {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> got;
        // NextCodepoint moves i forward itself. It has to do so for invalid bytes too, or this
        // loop would not end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(FontAtlas::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints);
    }
}

}  // namespace

// Sprites and glyphs drawn after the atlas textures were made must reach the GPU too: each
// new entry leaves its rows marked changed until the next upload.
TEST(Atlases, NewEntriesMarkTheirRowsForUpload) {
    // The platform names still resolve here, because the using directive inside the unnamed
    // namespace also reaches the scope around it.
    platform::testing::World world;
    FontAtlas font(CREW_FONT_DIR);
    SpriteAtlas sprites(&font);
    ASSERT_NE(sprites.Find("circle"), nullptr);
    ASSERT_NE(font.Find(FontAtlas::Face::Regular, 'A'), nullptr);
    // Stands for an upload that has just finished, so whatever is marked later comes from the new
    // entries alone.
    sprites.ClearDirty();
    font.ClearDirty();

    const SpriteAtlas::Sprite* star = sprites.Find("star");
    ASSERT_NE(star, nullptr);
    // Adding 0.5 rounds to the nearest row, as the product can fall slightly short of a whole
    // number. The result is the row just past the sprite, to match DirtyEnd, which is not part of
    // the range.
    const int starTop = int(star->v1 * sprites.Height() + 0.5f);
    EXPECT_LE(sprites.DirtyBegin(), int(star->v0 * sprites.Height()));
    EXPECT_GE(sprites.DirtyEnd(), starTop);

    const FontAtlas::Glyph* g = font.Find(FontAtlas::Face::Regular, 'W');
    ASSERT_NE(g, nullptr);
    EXPECT_LT(font.DirtyBegin(), font.DirtyEnd());
    EXPECT_LE(font.DirtyBegin(), int(g->v0 * font.Height()));

    sprites.ClearDirty();
    ASSERT_EQ(sprites.Find("star"), star);
    // Equal ends mean an empty range, so there is nothing to upload.
    EXPECT_EQ(sprites.DirtyBegin(), sprites.DirtyEnd()) << "a cached sprite changes nothing";
}
