/*
 * Keeps linked program binaries on disk, one file per program. The file name carries a hash of the
 * driver string and both shader sources, so a change in any of them leads to another file and the
 * old one is no longer found. Store() writes a header followed by the binary; Find() checks both
 * and treats whatever does not fit as a miss, leaving the caller an empty entry.
 */
#include "platform/render/gl/GLProgramCache.h"

#include "platform/render/CacheFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

constexpr char kMagic[4] = {'C', 'R', 'P', 'B'};
constexpr uint32_t kVersion = 1;
// Larger than any program this renderer links; a bigger size field means a damaged file.
constexpr uint32_t kMaxBytes = 64u << 20;

// Written to disk as it lies in memory, so a change to its fields needs a new kVersion.
struct Header {
    char magic[4];
    uint32_t version;
    uint64_t key;
    uint32_t format;
    uint32_t size;
    uint64_t check;
};

// Takes the running hash and returns it, so several texts can be chained into one key (64-bit
// FNV-1a).
uint64_t Fnv(uint64_t h, std::string_view text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // A separator, so "ab"+"c" and "a"+"bc" differ.
    h ^= 0xff;
    h *= 0x100000001b3ull;
    return h;
}

uint64_t Check(const std::vector<uint8_t>& bytes) {
    return Fnv(0xcbf29ce484222325ull,
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Program names are prose ("shadowed surface"); file names keep letters and digits only.
std::string FileStem(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // "shadowed surface" becomes "shadowed-surface". Names that end up alike are still told
        // apart by the key when their sources differ.
        out.push_back(keep ? c : '-');
    }
    return out.empty() ? "program" : out;
}

}  // namespace

GLProgramCache::GLProgramCache(std::string directory, std::string driver)
    : directory_(std::move(directory)), driver_(std::move(driver)) {}

std::string GLProgramCache::DefaultDirectory() {
    const std::string root = CacheFolder();
    // An empty root stays empty instead of becoming "/programs"; PathFor() takes an empty
    // directory as caching turned off.
    return root.empty() ? root : root + "/programs";
}

uint64_t GLProgramCache::Key(std::string_view vertex, std::string_view fragment) const {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, driver_);
    h = Fnv(h, vertex);
    return Fnv(h, fragment);
}

std::string GLProgramCache::PathFor(std::string_view name, std::string_view vertex,
                                    std::string_view fragment) const {
    if (directory_.empty()) return {};
    // Needs 22 bytes: a dash, 16 hex digits, ".bin" and the null.
    char key[24];
    std::snprintf(key, sizeof key, "-%016llx.bin",
                  static_cast<unsigned long long>(Key(vertex, fragment)));
    std::string path = directory_;
    path.append("/").append(FileStem(name)).append(key);
    return path;
}

bool GLProgramCache::Find(std::string_view name, std::string_view vertex, std::string_view fragment,
                          Entry& out) const {
    out = Entry{};
    const std::string path = PathFor(name, vertex, fragment);
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    Header h{};
    // The size is checked here, before it decides how much memory to allocate for the binary.
    bool ok = std::fread(&h, sizeof h, 1, file) == 1 && std::memcmp(h.magic, kMagic, 4) == 0 &&
              h.version == kVersion && h.key == Key(vertex, fragment) && h.size > 0 &&
              h.size <= kMaxBytes;
    if (ok) {
        out.bytes.resize(h.size);
        // The file must end right after the binary; a short or overlong one is refused even before
        // the checksum is compared.
        ok = std::fread(out.bytes.data(), 1, h.size, file) == h.size && std::fgetc(file) == EOF &&
             Check(out.bytes) == h.check;
        out.format = h.format;
    }
    std::fclose(file);
    if (!ok) out = Entry{};
    return ok;
}

bool GLProgramCache::Store(std::string_view name, std::string_view vertex,
                           std::string_view fragment, const Entry& entry) const {
    const std::string path = PathFor(name, vertex, fragment);
    // The size limit matches the one in Find() and keeps the cast to 32 bits below lossless.
    if (path.empty() || entry.bytes.empty() || entry.bytes.size() > kMaxBytes) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.key = Key(vertex, fragment);
    h.format = entry.format;
    h.size = static_cast<uint32_t>(entry.bytes.size());
    h.check = Check(entry.bytes);
    std::vector<uint8_t> bytes(sizeof h + entry.bytes.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, entry.bytes.data(), entry.bytes.size());
    return WriteCacheFile(path, bytes);
}

}  // namespace platform
