#pragma once

namespace platform {

/// Asks the cache for the first `lines` 64-byte lines of the object at `p` (nothing for null):
/// loops over objects spread through the heap fetch a few items ahead of use.
inline void PrefetchLines(const void* p, int lines) {
    if (!p) return;
    const char* c = static_cast<const char*>(p);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(c + 64 * i);
}

}  // namespace platform
