/*
 * Feeds strings with colour, bold and italic tags to the renderer and compares the exact terminal
 * escape sequences that come back. Known tags turn into escapes, while anything not recognised
 * must come through as the literal text. Both tests are tables, with the case name added to the
 * trace so that a failure points to its row.
 */
#include <gtest/gtest.h>

#include "platform/log/RichTextAnsi.h"

namespace {

using platform::RenderRichTextAnsi;

const std::string kRed = "\x1b[38;2;255;0;0m";
const std::string kBlue = "\x1b[38;2;0;0;255m";
// Resets only the foreground colour, so closing a colour leaves bold or italic running.
const std::string kDefault = "\x1b[39m";
// Clears every attribute; expected once at the end when the text leaves a tag open.
const std::string kReset = "\x1b[0m";

// Closing a nested tag returns to the enclosing state: after blue inside red, red is sent again,
// and an inner bold adds no escapes of its own. An unknown opening tag still pairs with its
// closer, so in "unknown inside known" the first closer stays text and the second ends the red.
TEST(RichTextAnsi, RendersTagsAsEscapes) {
    // Short hex doubles each digit, so #f80 means ff, 88, 00, which is 255;136;0. The alpha pair
    // of an eight-digit colour is dropped.
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"plain", "plain text", "plain text"},
        {"empty", "", ""},
        {"named", "<color=red>hi</color>", kRed + "hi" + kDefault},
        {"hex", "<color=#12916b>t</color>", "\x1b[38;2;18;145;107mt" + kDefault},
        {"hex upper", "<color=#FFF34F>w</color>", "\x1b[38;2;255;243;79mw" + kDefault},
        {"short hex", "<color=#f80>o</color>", "\x1b[38;2;255;136;0mo" + kDefault},
        {"hex with alpha", "<color=#00ff0080>g</color>", "\x1b[38;2;0;255;0mg" + kDefault},
        {"case", "<COLOR=Red>x</Color>", kRed + "x" + kDefault},
        {"quoted", "<color=\"red\">x</color>", kRed + "x" + kDefault},
        {"nested", "<color=red>a<color=blue>b</color>c</color>",
         kRed + "a" + kBlue + "b" + kRed + "c" + kDefault},
        {"title and content", "<color=red>T</color>: <color=blue>C</color>",
         kRed + "T" + kDefault + ": " + kBlue + "C" + kDefault},
        {"bold", "<b>x</b>", "\x1b[1mx\x1b[22m"},
        {"nested bold", "<b>a<b>b</b>c</b>", "\x1b[1mabc\x1b[22m"},
        {"italic", "<i>x</i>", "\x1b[3mx\x1b[23m"},
        {"bold in colour", "<color=red><b>x</b>y</color>", kRed + "\x1b[1mx\x1b[22my" + kDefault},
        {"unclosed", "<color=red>x", kRed + "x" + kReset},
        {"unclosed bold", "<b>x", "\x1b[1mx" + kReset},
        {"unmatched close", "x</color></b>", "x</color></b>"},
        {"unknown colour", "<color=puce>x</color>", "<color=puce>x</color>"},
        {"unknown inside known", "<color=red>a<color=puce>b</color>c</color>",
         kRed + "a<color=puce>b</color>c" + kDefault},
        {"bad hex", "<color=#12345g>x</color>", "<color=#12345g>x</color>"},
        {"unknown tag", "<size=10>x</size>", "<size=10>x</size>"},
        {"stray brackets", "a < b > c <", "a < b > c <"},
        {"tag after bracket", "<<b>x</b>", "<\x1b[1mx\x1b[22m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderRichTextAnsi(c.in), c.out);
    }
}

TEST(RichTextAnsi, KnowsTheCommonColourNames) {
    // Green is the half-bright 0;128;0, while lime is the full 0;255;0. Both spellings of grey
    // must give the same value.
    const struct {
        const char* name;
        const char* rgb;
    } cases[] = {
        {"red", "255;0;0"},       {"green", "0;128;0"},    {"blue", "0;0;255"},
        {"yellow", "255;255;0"},  {"cyan", "0;255;255"},   {"magenta", "255;0;255"},
        {"white", "255;255;255"}, {"black", "0;0;0"},      {"grey", "128;128;128"},
        {"gray", "128;128;128"},  {"orange", "255;165;0"}, {"lime", "0;255;0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderRichTextAnsi(std::string("<color=") + c.name + ">x</color>"),
                  std::string("\x1b[38;2;") + c.rgb + "mx" + kDefault);
    }
}

}  // namespace
