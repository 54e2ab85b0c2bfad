/*
 * Converts rich-text tags to ANSI escapes in one pass, and gets the plain form by stripping the
 * escapes from that result. RenderRichTextAnsi offers each bracketed stretch to Renderer::Tag,
 * which either consumes it or refuses it; after a refusal the opening bracket is copied as text
 * and scanning goes on at the next character. Renderer tracks nesting with depth counters for bold
 * and italic and a stack for colours, so a closing tag can tell whether an outer style still
 * applies. Finish must be the last call, as it moves the output away.
 */
#include "platform/log/RichTextAnsi.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

struct NamedColor {
    std::string_view name;
    Rgb rgb;
};

// The usual HTML names, so "green" is the darker one and "lime" the bright one.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},
    {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},        {"darkblue", {0, 0, 139}},
    {"fuchsia", {255, 0, 255}}, {"gray", {128, 128, 128}},      {"green", {0, 128, 0}},
    {"grey", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},        {"navy", {0, 0, 128}},
    {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},      {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},       {"silver", {192, 192, 192}},    {"teal", {0, 128, 128}},
    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
}};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes the digits without the '#'. Alpha digits must be valid hex too, although their value is
// not used.
std::optional<Rgb> ParseHex(std::string_view hex) {
    int d[8] = {};
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        d[i] = HexDigit(hex[i]);
        if (d[i] < 0) return std::nullopt;
    }
    if (hex.size() <= 4) {
        // Multiplying by 17 doubles a digit: 8 gives 136, the same as 88 in the long form (8 * 16
        // + 8), and f gives 255.
        return Rgb{static_cast<uint8_t>(d[0] * 17), static_cast<uint8_t>(d[1] * 17),
                   static_cast<uint8_t>(d[2] * 17)};
    }
    return Rgb{static_cast<uint8_t>(d[0] * 16 + d[1]), static_cast<uint8_t>(d[2] * 16 + d[3]),
               static_cast<uint8_t>(d[4] * 16 + d[5])};
}

std::optional<Rgb> ParseColor(std::string_view value) {
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
    for (const NamedColor& named : kNamedColors)
        if (EqualsNoCase(value, named.name)) return named.rgb;
    return std::nullopt;
}

// Writes the 24-bit foreground sequence; orange becomes ESC[38;2;255;165;0m.
void AppendForeground(std::string& out, Rgb c) {
    out += "\x1b[38;2;";
    out += std::to_string(c.r);
    out += ';';
    out += std::to_string(c.g);
    out += ';';
    out += std::to_string(c.b);
    out += 'm';
}

class Renderer {
public:
    explicit Renderer(std::size_t sizeHint) { out_.reserve(sizeHint + 16); }

    // Applies a tag (the text between < and >); false leaves the tag as plain text.
    bool Tag(std::string_view tag) {
        if (EqualsNoCase(tag, "b")) return Open(bold_, "\x1b[1m");
        if (EqualsNoCase(tag, "/b")) return Close(bold_, "\x1b[22m");
        if (EqualsNoCase(tag, "i")) return Open(italic_, "\x1b[3m");
        if (EqualsNoCase(tag, "/i")) return Close(italic_, "\x1b[23m");
        if (StartsWithNoCase(tag, "color=")) return OpenColor(tag);
        if (EqualsNoCase(tag, "/color")) return CloseColor();
        return false;
    }

    void Text(char c) { out_ += c; }

    std::string Finish() {
        bool open = bold_ > 0 || italic_ > 0;
        // Unknown colours are on the stack but wrote no escape, so they alone do not call for a
        // reset.
        for (const auto& c : colors_)
            open = open || c.has_value();
        if (open) out_ += "\x1b[0m";
        return std::move(out_);
    }

private:
    bool Open(int& depth, std::string_view escape) {
        // Only the outermost tag writes the escape. With two nested bold tags the first closing
        // tag lowers the depth from 2 to 1 and the text stays bold.
        if (depth++ == 0) out_ += escape;
        return true;
    }
    bool Close(int& depth, std::string_view escape) {
        // Nothing is open, so the tag is refused and the caller keeps it as text.
        if (depth == 0) return false;
        if (--depth == 0) out_ += escape;
        return true;
    }
    bool OpenColor(std::string_view tag) {
        // Skips the six characters of "color=".
        const std::optional<Rgb> rgb = ParseColor(tag.substr(6));
        colors_.push_back(rgb);
        if (!rgb) {
            // Kept as text, but remembered so its </color> stays text too.
            out_ += '<';
            out_ += tag;
            out_ += '>';
            return true;
        }
        AppendForeground(out_, *rgb);
        return true;
    }
    bool CloseColor() {
        if (colors_.empty()) return false;
        const bool known = colors_.back().has_value();
        colors_.pop_back();
        if (!known) {
            out_ += "</color>";
            return true;
        }
        // The terminal does not remember earlier colours, so the enclosing one must be sent again.
        // Unknown colours are passed over: with red, an unknown name and blue open, closing blue
        // goes back to red.
        for (auto it = colors_.rbegin(); it != colors_.rend(); ++it) {
            if (it->has_value()) {
                AppendForeground(out_, **it);
                return true;
            }
        }
        // No known colour is left open, so the terminal's default foreground returns.
        out_ += "\x1b[39m";
        return true;
    }

    std::string out_;
    std::vector<std::optional<Rgb>> colors_;
    int bold_ = 0;
    int italic_ = 0;
};

}  // namespace

std::string RenderRichTextAnsi(std::string_view text) {
    Renderer r(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A tag runs to the first '>' after the '<'. In "<x<b>" the stretch "x<b" is refused,
            // but the scan then reaches the second '<' and still finds the bold tag.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && r.Tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        r.Text(text[i]);
        ++i;
    }
    return r.Finish();
}

std::string RenderRichTextPlain(std::string_view text) {
    // Going through the ANSI form keeps both functions agreed on which tags count; refused tags
    // are ordinary text there and survive.
    const std::string ansi = RenderRichTextAnsi(text);
    std::string out;
    out.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] != '\x1b') {
            out += ansi[i];
            continue;
        }
        // ESC [ parameters final-byte
        if (i + 1 < ansi.size() && ansi[i + 1] == '[') {
            i += 2;
            // Digits and ';' lie below 0x40, so the scan stops at the final letter and the loop's
            // own ++i steps over it. For ESC[1mhi, i moves from 0 to 2, stops at 3 on the 'm' and
            // resumes at 4 with 'h'. A sequence with no final byte swallows the rest of the text.
            while (i < ansi.size() && !(ansi[i] >= 0x40 && ansi[i] <= 0x7e))
                ++i;
        }
    }
    return out;
}

}  // namespace platform
