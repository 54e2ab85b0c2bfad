/*
 * Checks the data side of UI images: the fill amount's range, repair of bad loaded fields, names
 * for enumeration values, colour tinting, and the lookup that splits a sprite name into a base
 * shape and a palette tint. Values enter by two routes. Setters clamp or refuse them on the spot,
 * while fields written through reflection bypass the setters and are repaired when the object
 * becomes active. The world's log shows which of these count as errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "UITestKit.h"
#include "platform/core/Reflection.h"
#include "platform/ui/SpriteNames.h"
#include "platform/ui/TextLabel.h"

namespace {

using platform::Color;
using platform::LogLevel;
using platform::SpriteNames;
using platform::UIImage;
using platform::testing::World;

// Infinities clamp like other values beyond the range. Clamping is normal use, so the error count
// must stay at zero.
TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float set;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},  {-0.5f, 0.0f},
                 {1.5f, 1.0f}, {kInf, 1.0f},   {-kInf, 0.0f}, {1.0f / 3.0f, 1.0f / 3.0f}};
    World world;
    UIImage& image = world.Add<UIImage>("fill");
    for (const auto& c : cases) {
        image.FillAmount(c.set);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// NaN has no nearest end to clamp to, so the setter logs an error and keeps the previous 0.4.
TEST(ImageTest, NaNFillIsRefusedWithAnError) {
    World world;
    UIImage& image = world.Add<UIImage>("bar");
    image.FillAmount(0.4f);
    image.FillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "UIImage on 'bar': fill amount NaN"));
}

TEST(ImageTest, OutOfRangeDataIsReportedAndRepaired) {
    World world;
    platform::SceneObject& o = world.Create("progress");
    // The object is switched off before the image is added, so the repair waits until the bad
    // fields are in place.
    o.SetActive(false);
    UIImage& image = o.AddComponent<UIImage>();
    // Written the way a data file is loaded: straight into the reflected fields.
    const platform::TypeInfo& type = image.Type();
    *static_cast<float*>(platform::FieldAddress(image, *type.FindField("fillAmount"))) = 2.5f;
    *static_cast<int32_t*>(platform::FieldAddress(image, *type.FindField("fillOrigin"))) = 7;
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);  // never handed out of range, even before
    // Activation runs the check that writes both reports, each carrying the offending number, and
    // repairs the fields.
    o.SetActive(true);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "UIImage on 'progress': fillAmount 2.5"));
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "fillOrigin 7"));
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    // The fill amount goes to the nearest limit, but an unknown origin has no meaningful neighbour
    // and goes back to 0.
    EXPECT_EQ(image.fillOrigin, 0);
}

// Data files refer to enumeration values by name, so renaming an enumerator changes what they can
// load. The lookup is tried in both directions, name to value and value to name.
TEST(ImageTest, EnumerationsAreNamedForData) {
    int64_t v = -1;
    const platform::EnumInfo* type = platform::EnumSlot<UIImage::ImageType>();
    // A null slot would mean the enumeration has no registered names; stopping here avoids
    // dereferencing it.
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->ValueOf("Filled", v));
    EXPECT_EQ(v, int64_t(UIImage::ImageType::Filled));
    const platform::EnumInfo* method = platform::EnumSlot<UIImage::FillMethod>();
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->ValueOf("Radial360", v));
    const platform::EnumInfo* align = platform::EnumSlot<platform::TextLabel::Alignment>();
    ASSERT_NE(align, nullptr);
    EXPECT_STREQ(align->NameOf(int64_t(platform::TextLabel::Alignment::LowerRight)), "LowerRight");
}

TEST(ImageTest, AlphaAndTintShapeTheDrawnColour) {
    World world;
    UIImage& image = world.Add<UIImage>("img");
    image.color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    image.Alpha(0.25f);
    // Alpha replaces the fourth component alone and leaves red, green and blue as they were.
    EXPECT_EQ(image.color, Color(1.0f, 0.5f, 0.0f, 0.25f));
    image.Tint(Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The drawn colour is color times tint, component by component: 0.5 * 0.5 = 0.25 for green and
    // 0.25 * 0.5 = 0.125 for alpha.
    EXPECT_EQ(image.DrawColor(), Color(0.5f, 0.25f, 0.0f, 0.125f));
}

// A name is either a base sprite or a base sprite followed by an underscore and a palette colour.
// Thus star_empty_pink gives star_empty plus a tint, while panel_rounded_outline is a base as it
// stands.
TEST(ImageTest, SpriteNamesResolveToBaseSpritesAndPaletteTints) {
    const struct {
        std::string_view name;
        bool ok;
        std::string_view base;
        bool tinted;
    } cases[] = {
        {"circle", true, "circle", false},
        {"panel_rounded_outline", true, "panel_rounded_outline",
         false},  // underscores in a base name
        {"panel_rounded_blue", true, "panel_rounded", true},
        {"star_empty_pink", true, "star_empty", true},
        {"button_rounded_gray", true, "button_rounded", true},
        {"panel_rounded_teal", false, "", false},  // unknown colour
        {"hexagon_blue", false, "", false},        // unknown shape
        {"blue", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable starting value shows whether a failed lookup leaves the caller's variable
        // alone.
        std::string_view base = "unchanged";
        Color tint = Color::Clear();
        EXPECT_EQ(SpriteNames::Resolve(c.name, base, tint), c.ok);
        if (!c.ok) {
            EXPECT_EQ(base, "unchanged");
            continue;
        }
        EXPECT_EQ(base, c.base);
        // An untinted name must set the tint to white, since the starting value is clear. For
        // tinted names this check just excludes white; the dot_blue lookup below compares the
        // actual colour.
        EXPECT_EQ(tint == Color::White(), !c.tinted);
    }
    Color blue;
    ASSERT_TRUE(SpriteNames::PaletteColor("blue", blue));
    Color resolved;
    std::string_view base;
    SpriteNames::Resolve("dot_blue", base, resolved);
    EXPECT_EQ(resolved, blue);
    EXPECT_TRUE(SpriteNames::IsBase("star"));
    // A name that resolves is not necessarily a base: the tinted form has to be refused here.
    EXPECT_FALSE(SpriteNames::IsBase("star_blue"));
}

}  // namespace
