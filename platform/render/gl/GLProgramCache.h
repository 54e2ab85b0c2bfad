#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Linked program binaries kept on disk between runs, one file per program. An entry is
/// keyed by the driver (vendor, renderer, version) and a hash of both sources, so a new
/// driver or an edited shader never finds an old binary; a damaged file reads as a miss.
class GLProgramCache {
public:
    /// The binary a driver handed back, with the format it named.
    struct Entry {
        uint32_t format = 0;
        std::vector<uint8_t> bytes;
    };

    /// `directory` empty: the cache is off (every Find misses, Store writes nothing).
    GLProgramCache(std::string directory, std::string driver);

    /// $XDG_CACHE_HOME/crew-runner/programs, else ~/.cache/crew-runner/programs; empty
    /// when neither variable is set.
    static std::string DefaultDirectory();

    /// The stored binary for these sources, if a whole and matching one is there.
    bool Find(std::string_view name, std::string_view vertex, std::string_view fragment,
              Entry& out) const;
    /// Writes the binary through a temporary file and a rename, so a reader never sees half
    /// of one; false when it could not be written (the run goes on without it).
    bool Store(std::string_view name, std::string_view vertex, std::string_view fragment,
               const Entry& entry) const;
    /// The file an entry for these sources lives in (empty when the cache is off).
    std::string PathFor(std::string_view name, std::string_view vertex,
                        std::string_view fragment) const;

private:
    uint64_t Key(std::string_view vertex, std::string_view fragment) const;

    std::string directory_;
    std::string driver_;
};

}  // namespace platform
