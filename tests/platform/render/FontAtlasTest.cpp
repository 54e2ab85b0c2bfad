#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/render/FontAtlas.h"

namespace {

using platform::FontAtlas;

// Glyphs rasterised ahead on workers land where, and as, they would have without: asked for
// at once (racing the workers), after the workers finished, and mixed with glyphs that were
// not prebaked.
TEST(FontAtlas, PrebakedGlyphsGiveTheSameAtlas) {
    const std::string text = "Level 12 - Tap to play! \xC3\xA9\xE2\x82\xAC?";
    auto fill = [&](FontAtlas& atlas) {
        for (auto face : {FontAtlas::Face::Bold, FontAtlas::Face::Regular}) {
            for (size_t i = 0; i < text.size();)
                atlas.Find(face, FontAtlas::NextCodepoint(text, i));
        }
    };
    FontAtlas plain(CREW_FONT_DIR);
    if (!plain.HasFace(FontAtlas::Face::Regular)) GTEST_SKIP() << "no UI font installed";
    fill(plain);
    const std::u32string some = U"Level 0123456789-!? abcdefghijklmnopqrstuvwxyz";
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "after the workers" : "racing the workers");
        FontAtlas baked(CREW_FONT_DIR);
        baked.Prebake(some);
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fill(baked);
        EXPECT_EQ(baked.Version(), plain.Version());
        EXPECT_EQ(baked.UsedRows(), plain.UsedRows());
        EXPECT_TRUE(
            std::equal(baked.Pixels().begin(), baked.Pixels().end(), plain.Pixels().begin()));
        for (char32_t c : std::u32string(U"L2!?\u00e9")) {
            const FontAtlas::Glyph* a = baked.Find(FontAtlas::Face::Bold, c);
            const FontAtlas::Glyph* b = plain.Find(FontAtlas::Face::Bold, c);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->u0, b->u0);
            EXPECT_EQ(a->v1, b->v1);
            EXPECT_EQ(a->x0, b->x0);
            EXPECT_EQ(a->advance, b->advance);
        }
    }
    // Destroyed while the workers are still busy: they stop, nothing is left running.
    FontAtlas quit(CREW_FONT_DIR);
    quit.Prebake(some);
}

}  // namespace
