/*
 * Registers small sprite tables, lets an atlas paint them and checks the resulting texels, names
 * and errors. A SpriteRegistration adds its table for as long as it lives, and SpriteAtlas::Find
 * looks a sprite up by name and gives its place in the atlas. The table is shared by the whole
 * process, so a test must leave it as it found it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteTable.h"
#include "platform/testing/World.h"
#include "platform/ui/SpriteNames.h"

namespace {

using namespace platform;

// Texels of `s` with alpha above one half.
size_t Opaque(const SpriteAtlas& atlas, const SpriteAtlas::Sprite& s) {
    size_t n = 0;
    // Texture coordinates are fractions of the atlas; adding one half before the cast rounds to
    // the nearest texel, so 15.9999 becomes 16 and not 15.
    const int x0 = int(s.u0 * atlas.Width() + 0.5f), y0 = int(s.v0 * atlas.Height() + 0.5f);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            n += atlas.Pixels()[(size_t(y0 + y) * atlas.Width() + x0 + x) * 4 + 3] > 128;
    return n;
}

// The left half of the canvas, opaque.
void LeftHalf(SpriteCanvas& pt) {
    const float half = pt.W() * 0.5f;
    // The function gives a signed distance that is negative inside the shape: on a canvas 20 wide,
    // x = 5 gives -5 and is filled, x = 15 gives 5 and is not.
    pt.Fill([=](Vector2 p) { return p.x - half; }, Color::White());
}

constexpr SpriteDef kTestSprites[] = {
    {"test_half", 20, 10, 3, LeftHalf},
    SpriteDef::Word("test_word", "HI"),
};

TEST(SpriteTable, RegisteredSpritesArePaintedByTheirOwnFunction) {
    platform::testing::World world;
    FontAtlas font(CREW_FONT_DIR);
    {
        // The inner block ends the registration, so the checks after it can see both names gone.
        const SpriteRegistration reg{kTestSprites};
        ASSERT_EQ(SpriteTable::Find("test_half"), &kTestSprites[0]);
        EXPECT_TRUE(SpriteNames::IsBase("test_word"));
        const auto& names = SpriteTable::Names();
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        EXPECT_EQ(std::count(names.begin(), names.end(), "test_half"), 1);

        SpriteAtlas atlas(&font);
        const SpriteAtlas::Sprite* half = atlas.Find("test_half");
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->width, 20);
        EXPECT_EQ(half->height, 10);
        EXPECT_EQ(half->border[0], 3.0f);
        EXPECT_EQ(half->border[3], 3.0f);
        // The sprite has 20 x 10 = 200 texels, and its painter fills the left 10 x 10 = 100.
        EXPECT_EQ(Opaque(atlas, *half), 100u);

        const SpriteAtlas::Sprite* word = atlas.Find("test_word");
        ASSERT_NE(word, nullptr);
        EXPECT_GT(word->width, 40) << "a word is as wide as its text";
        EXPECT_GT(Opaque(atlas, *word), 200u);
    }
    EXPECT_EQ(SpriteTable::Find("test_half"), nullptr);
    EXPECT_EQ(std::count(SpriteTable::Names().begin(), SpriteTable::Names().end(), "test_word"), 0);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(SpriteTable, ANameIsTakenOnce) {
    const size_t before = SpriteTable::Names().size();
    // The valid row comes first on purpose: if rows were added one at a time, test_new would
    // remain after the clash on circle.
    const SpriteDef clash[] = {{"test_new", 8, 8, 0, LeftHalf}, {"circle", 8, 8, 0, LeftHalf}};
    EXPECT_FALSE(SpriteTable::Add(clash));
    const SpriteDef twice[] = {{"test_new", 8, 8, 0, LeftHalf}, {"test_new", 8, 8, 0, LeftHalf}};
    EXPECT_FALSE(SpriteTable::Add(twice));
    const SpriteDef unnamed[] = {{"", 8, 8, 0, LeftHalf}};
    EXPECT_FALSE(SpriteTable::Add(unnamed));
    EXPECT_EQ(SpriteTable::Names().size(), before) << "a rejected table adds nothing";
    EXPECT_EQ(SpriteTable::Find("test_new"), nullptr);
    EXPECT_NE(SpriteTable::Find("circle")->paint, &LeftHalf) << "the first owner keeps its name";
}

TEST(SpriteTable, ASpriteWithoutSizeIsReportedNotDrawn) {
    platform::testing::World world;
    const SpriteDef empty[] = {{"test_empty", 0, 0, 0, LeftHalf}};
    // Declared after its array, the registration is destroyed before the definitions it refers to.
    const SpriteRegistration reg{empty};
    SpriteAtlas atlas(nullptr);
    EXPECT_EQ(atlas.Find("test_empty"), nullptr);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error,
                                     "UI sprites: 'test_empty' has no size; it is not drawn"));
}

}  // namespace
