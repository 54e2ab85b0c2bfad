/*
 * Loads two TrueType faces and turns requested characters into distance-field pictures packed into
 * one texture. The constructor fills one record per font; text is decoded with NextCodepoint, and
 * Find answers from the glyph table or else takes a field from the disk cache or stb_truetype,
 * packs it and copies it into the pixels. UseCache belongs before the first Find, because glyphs
 * already in the table are not looked up in the cache again. The destructor writes the cache out.
 */
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/log/Console.h"

namespace platform {

// The stbtt_fontinfo keeps a pointer into the file bytes, so those must stay loaded and unmoved
// for as long as glyphs are made.
struct FontAtlas::FaceData {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    float ascent = 0, descent = 0, lineGap = 0;
    bool ok = false;
};

namespace {

// Spread() states this same distance as 5.0, so the two must change together. With the edge at
// 128, the field falls by 128 / 5 = 25.6 per pixel and reaches 0 five pixels outside the outline.
constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

FontAtlas::FontAtlas(std::string directory) : pixels_(static_cast<size_t>(size_) * size_) {
    const char* files[2] = {"Quicksand-Regular.ttf", "Quicksand-Bold.ttf"};
    for (const char* name : files) {
        auto* face = new FaceData();
        // Pushed before loading, so a font that fails still takes its slot and a Face value stays
        // a valid index.
        faces_.push_back(face);
        const std::string path = directory + "/" + name;
        if (!ReadFile(path, face->file)) {
            Console::Error("Font: cannot read '" + path + "'; its text is not drawn");
            continue;
        }
        const int offset = stbtt_GetFontOffsetForIndex(face->file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->file.data(), offset)) {
            Console::Error("Font: '" + path + "' is not a TrueType font; its text is not drawn");
            continue;
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, BakeSize());
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
        face->ascent = static_cast<float>(a) * face->scale;
        face->descent = static_cast<float>(d) * face->scale;
        face->lineGap = static_cast<float>(g) * face->scale;
        face->ok = true;
    }
}

FontAtlas::~FontAtlas() {
    // Nothing is lost when this fails: the glyphs are made again next time.
    cache_.Save();
    for (FaceData* f : faces_)
        delete f;
}

bool FontAtlas::HasFace(Face face) const {
    return faces_[static_cast<size_t>(face)]->ok;
}

float FontAtlas::Ascent(Face face) const {
    return faces_[static_cast<size_t>(face)]->ascent;
}
float FontAtlas::Descent(Face face) const {
    return faces_[static_cast<size_t>(face)]->descent;
}
float FontAtlas::LineHeight(Face face) const {
    const FaceData& f = *faces_[static_cast<size_t>(face)];
    return f.ascent - f.descent + f.lineGap;
}

const FontAtlas::Glyph* FontAtlas::Find(Face face, uint32_t codepoint) {
    FaceData& f = *faces_[static_cast<size_t>(face)];
    if (!f.ok) return nullptr;
    // The face sits above 24 bits of code point, so Bold 'A' is 0x01000041. The disk cache uses
    // the same key.
    const uint32_t key = (static_cast<uint32_t>(face) << 24) | (codepoint & 0xFFFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
    // Index 0 means the font has no such glyph. If '?' is missing too, glyph 0 itself is used,
    // which ends the recursion.
    if (index == 0 && codepoint != '?') return Find(face, '?');

    Glyph g;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * f.scale;
    GlyphCache::Field made;
    const GlyphCache::Field* field = cache_.Find(key);
    if (!field) {
        int w = 0, h = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, kOnEdge,
                                               static_cast<float>(kOnEdge) / kPadding, &w, &h,
                                               &made.xoff, &made.yoff);
        // A space has no outline and gives no field; it skips the packing but is still stored
        // below with its advance.
        if (sdf && w > 0 && h > 0) {
            made.bytes.assign(sdf, sdf + static_cast<size_t>(w) * h);
            made.w = w;
            made.h = h;
            cache_.Add(key, made);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        field = &made;
    }
    const int w = field->w, h = field->h;
    if (!field->bytes.empty() && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!packer_.Place(w, h, x, y)) {
            // The flag only keeps the error from repeating. The glyph does not enter the table, so
            // the next request tries to place it again.
            if (!full_)
                Console::Error("Font: the glyph atlas is full; further characters are not drawn");
            full_ = true;
            return nullptr;
        }
        // The field comes top row first; the atlas is stored bottom row first.
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = field->bytes.data() + static_cast<size_t>(h - 1 - row) * w;
            std::copy(src, src + w, &pixels_[static_cast<size_t>(y + row) * size_ + x]);
        }
        const float inv = 1.0f / static_cast<float>(size_);
        g.u0 = static_cast<float>(x) * inv;
        g.v0 = static_cast<float>(y) * inv;
        g.u1 = static_cast<float>(x + w) * inv;
        g.v1 = static_cast<float>(y + h) * inv;
        // Field offsets count y downwards from the baseline, glyph rectangles upwards: yoff -30
        // with h 40 gives y1 = 30 and y0 = -10.
        g.x0 = static_cast<float>(field->xoff);
        g.x1 = static_cast<float>(field->xoff + w);
        g.y1 = static_cast<float>(-field->yoff);
        g.y0 = static_cast<float>(-field->yoff - h);
        g.visible = true;
        ++version_;
    }
    // An unordered_map does not move its elements when it grows, so glyph pointers handed out
    // earlier stay valid.
    return &glyphs_.emplace(key, g).first->second;
}

void FontAtlas::UseCache(const std::string& folder) {
    if (folder.empty()) return;
    // The fields depend on the font files and on how they are rasterised.
    uint64_t key = 0xcbf29ce484222325ull;
    auto mix = [&key](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) {
            key ^= p[i];
            key *= 0x100000001b3ull;
        }
    };
    for (const FaceData* face : faces_) {
        const uint64_t size = face->file.size();
        // The size goes in first, so moving bytes from one font file to the other changes the key.
        mix(&size, sizeof size);
        mix(face->file.data(), face->file.size());
    }
    const float settings[3] = {BakeSize(), float(kPadding), float(kOnEdge)};
    mix(settings, sizeof settings);
    char name[40];
    std::snprintf(name, sizeof name, "/glyphs-%016llx.bin", static_cast<unsigned long long>(key));
    cache_ = GlyphCache(folder + name, key);
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t n = byte(i + static_cast<size_t>(k));
        if ((n & 0xC0) != 0x80) {
            // Stops on the offending byte so that it is decoded next: in E2 41 42 the E2 gives
            // U+FFFD and 'A' survives.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (n & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace platform
