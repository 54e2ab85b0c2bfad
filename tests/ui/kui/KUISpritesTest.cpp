/*
 * Checks that each sprite definition of the kit is found by name in the sprite table and in an
 * atlas, with no error logged. Sprites with a word follow their text, so only the others are held
 * to their declared width and height.
 */
#include <gtest/gtest.h>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteTable.h"
#include "platform/testing/World.h"
#include "ui/kui/KUISprites.h"

namespace {

using platform::FontAtlas;
using platform::SpriteAtlas;
using platform::SpriteTable;

TEST(KUISprites, RegisteredAtStartUpAndDrawn) {
    platform::testing::World world;
    FontAtlas font(CREW_FONT_DIR);
    SpriteAtlas atlas(&font);
    for (const platform::SpriteDef& def : KUI::KUISprites()) {
        SCOPED_TRACE(def.name);
        // Comparing addresses also catches another definition registered under the same name.
        EXPECT_EQ(SpriteTable::Find(def.name), &def);
        const SpriteAtlas::Sprite* s = atlas.Find(def.name);
        ASSERT_NE(s, nullptr);
        if (def.word.empty()) {
            EXPECT_EQ(s->width, def.width);
            EXPECT_EQ(s->height, def.height);
        }
    }
    // Words follow their text.
    EXPECT_GT(atlas.Find("word_fantastic")->width, atlas.Find("word_bravo")->width + 100);
    EXPECT_EQ(world.Log().Count(platform::LogLevel::Error), 0u);
}

}  // namespace
