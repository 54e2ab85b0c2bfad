/*
 * Keeps glyph fields in memory and mirrors them in one checksummed binary file. The constructor
 * loads the file completely or leaves the cache empty, Find and Add work on the map alone, and
 * Save writes the whole map back if Add put something new in it. Numbers are stored in the
 * machine's own byte order.
 */
#include "platform/render/GlyphCache.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/CacheFolder.h"

namespace platform {

namespace {

constexpr char kMagic[4] = {'C', 'R', 'G', 'F'};
constexpr uint32_t kVersion = 1;
// A glyph at the bake size is far smaller; a bigger one means a damaged file.
constexpr int kMaxSide = 512;

uint64_t Fnv(const uint8_t* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, n);
}

template <class T>
void Put(std::vector<uint8_t>& out, T v) {
    PutBytes(out, &v, sizeof v);
}

struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    template <class T>
    bool Get(T& v) {
        if (in.size() - at < sizeof v) return false;
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

}  // namespace

GlyphCache::GlyphCache(std::string path, uint64_t key) : path_(std::move(path)), key_(key) {
    if (path_.empty()) return;
    std::ifstream file(path_, std::ios::binary);
    if (!file) return;
    const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // magic, version, key, count | entries | checksum of all before it
    if (in.size() < 28 || std::memcmp(in.data(), kMagic, 4) != 0) return;
    uint64_t check = 0;
    std::memcpy(&check, in.data() + in.size() - 8, 8);
    // Compared before any entry is parsed, so a truncated or altered file is dropped without
    // looking at its counts and sizes.
    if (check != Fnv(in.data(), in.size() - 8)) return;
    Reader r{in, 4};
    uint32_t version = 0, count = 0;
    uint64_t storedKey = 0;
    if (!r.Get(version) || version != kVersion || !r.Get(storedKey) || storedKey != key_ ||
        !r.Get(count))
        return;
    std::unordered_map<uint32_t, Field> fields;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t glyph = 0;
        int32_t w = 0, h = 0, xoff = 0, yoff = 0;
        if (!r.Get(glyph) || !r.Get(w) || !r.Get(h) || !r.Get(xoff) || !r.Get(yoff)) return;
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
        const size_t n = size_t(w) * size_t(h);
        if (in.size() - 8 - r.at < n) return;
        Field f{{in.begin() + long(r.at), in.begin() + long(r.at + n)}, w, h, xoff, yoff};
        r.at += n;
        fields.emplace(glyph, std::move(f));
    }
    if (r.at != in.size() - 8) return;
    // Entries are gathered in a local map and moved in only here, so each early return above
    // leaves the cache empty and not half filled.
    fields_ = std::move(fields);
}

const GlyphCache::Field* GlyphCache::Find(uint32_t glyph) const {
    const auto it = fields_.find(glyph);
    return it == fields_.end() ? nullptr : &it->second;
}

void GlyphCache::Add(uint32_t glyph, const Field& field) {
    // The same size limits as in the loader: one entry outside them would make the next launch
    // reject the entire file.
    if (path_.empty() || field.w <= 0 || field.h <= 0 || field.w > kMaxSide || field.h > kMaxSide ||
        field.bytes.size() != size_t(field.w) * size_t(field.h))
        return;
    // The emplace stands left of the || so that it runs even when changed_ is already true. A
    // glyph already stored keeps its first field.
    changed_ = fields_.emplace(glyph, field).second || changed_;
}

bool GlyphCache::Save() {
    if (path_.empty() || !changed_) return false;
    std::vector<uint8_t> out;
    PutBytes(out, kMagic, 4);
    Put(out, kVersion);
    Put(out, key_);
    Put(out, uint32_t(fields_.size()));
    for (const auto& [glyph, f] : fields_) {
        Put(out, glyph);
        // With the glyph key these make a 20-byte entry header, so a 10 x 12 field takes 140
        // bytes.
        for (int32_t v : {f.w, f.h, f.xoff, f.yoff})
            Put(out, v);
        PutBytes(out, f.bytes.data(), f.bytes.size());
    }
    // The hash is computed before Put appends it, so it covers everything except itself, as the
    // constructor expects.
    Put(out, Fnv(out.data(), out.size()));
    // After a failed write changed_ stays true, and a later Save tries again.
    if (!WriteCacheFile(path_, out)) return false;
    changed_ = false;
    return true;
}

}  // namespace platform
