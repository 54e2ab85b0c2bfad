/*
 * Tests the on-disk glyph store twice: alone, by saving fields under one key and reopening the
 * file intact, under another key and damaged, and through FontAtlas, by comparing an atlas filled
 * from a cache folder with one rasterised directly. Both work in a TempFolder, and in both the
 * writing object goes out of scope before a second one reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlyphCache.h"
#include "support/TempFolder.h"

namespace {

using platform::FontAtlas;
using platform::GlyphCache;
using platform::testing::TempFolder;

// The vertical offset is minus the side, so Square(5, 9) holds 25 bytes of 9 and must come back
// with yoff -5.
GlyphCache::Field Square(int side, uint8_t v) {
    return {std::vector<uint8_t>(size_t(side) * side, v), side, side, -1, -side};
}

TEST(GlyphCache, KeepsFieldsForTheSameKeyAndIgnoresADamagedFile) {
    TempFolder dir;
    const std::string path = dir.File("sub/glyphs.bin");
    {
        GlyphCache cache(path, 42);
        cache.Add(65, Square(3, 7));
        cache.Add(66, Square(5, 9));
        cache.Add(67, {{1, 2}, 2, 2, 0, 0});  // bytes and size disagree: not kept
        ASSERT_TRUE(cache.Save());
        EXPECT_FALSE(cache.Changed());
    }
    const GlyphCache again(path, 42);
    ASSERT_NE(again.Find(66), nullptr);
    EXPECT_EQ(again.Find(66)->bytes, Square(5, 9).bytes);
    EXPECT_EQ(again.Find(66)->yoff, -5);
    EXPECT_EQ(again.Find(67), nullptr);
    EXPECT_EQ(GlyphCache(path, 43).Find(65), nullptr) << "another font's file";

    const std::string good = TempFolder::Read(path);
    std::string flipped = good;
    // One flipped bit leaves the length unchanged, so a size check alone would not notice it.
    flipped[30] ^= 1;
    for (const std::string& bad : {std::string(), good.substr(0, 27),
                                   good.substr(0, good.size() - 1), flipped, good + "x"}) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the next line opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_EQ(GlyphCache(path, 42).Find(65), nullptr) << bad.size() << " bytes";
    }
    // The folder's place is taken by a file: nothing written, no error beyond the answer.
    GlyphCache blocked(dir.Write("file", "x") + "/glyphs.bin", 42);
    blocked.Add(65, Square(3, 7));
    EXPECT_FALSE(blocked.Save());
}

// Glyphs read back from the cache land where, and as, freshly rasterised ones do.
TEST(GlyphCache, AnAtlasFromTheCacheMatchesOneRasterisedNow) {
    const std::string text = "Level 12 - Tap to play! \xC3\xA9?";
    auto fill = [&](FontAtlas& atlas) {
        for (auto face : {FontAtlas::Face::Bold, FontAtlas::Face::Regular}) {
            // No increment here: NextCodepoint moves i itself, by two bytes for the accented
            // letter.
            for (size_t i = 0; i < text.size();)
                atlas.Find(face, FontAtlas::NextCodepoint(text, i));
        }
    };
    FontAtlas plain(CREW_FONT_DIR);
    if (!plain.HasFace(FontAtlas::Face::Regular)) GTEST_SKIP() << "no UI font installed";
    fill(plain);
    TempFolder dir;
    {
        FontAtlas first(CREW_FONT_DIR);
        first.UseCache(dir.Path());
        fill(first);
    }
    // Without this check the test could pass with nothing cached, since the second atlas would
    // simply rasterise its own glyphs.
    ASSERT_FALSE(std::filesystem::is_empty(dir.Path()));
    FontAtlas cached(CREW_FONT_DIR);
    cached.UseCache(dir.Path());
    fill(cached);
    EXPECT_EQ(cached.Version(), plain.Version());
    EXPECT_TRUE(std::equal(cached.Pixels().begin(), cached.Pixels().end(), plain.Pixels().begin()));
    for (char32_t c : std::u32string(U"L2!?\u00e9")) {
        const FontAtlas::Glyph* a = cached.Find(FontAtlas::Face::Bold, c);
        const FontAtlas::Glyph* b = plain.Find(FontAtlas::Face::Bold, c);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->u0, b->u0);
        EXPECT_EQ(a->v1, b->v1);
        EXPECT_EQ(a->x0, b->x0);
        EXPECT_EQ(a->y0, b->y0);
    }
}

}  // namespace
