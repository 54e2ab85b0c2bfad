#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::data_limits {

// Data files come from outside; these bound what one file can make us allocate.

/// Largest file the loader reads, in bytes.
inline constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
/// Deepest nesting of arrays and objects accepted while parsing.
inline constexpr int kMaxDepth = 128;
/// Most elements (or members) of one JSON array or object.
inline constexpr size_t kMaxElements = 100000;
/// Most scene objects one file may create, template copies included.
inline constexpr size_t kMaxObjects = 100000;
/// Most scene objects one load may create in all its files together: a scene and the
/// templates it reads each stay within kMaxObjects, but their prototypes add up.
inline constexpr size_t kMaxObjectsPerLoad = 300000;
/// Most bytes one load may read in all its files together.
inline constexpr std::uintmax_t kMaxBytesPerLoad = 64u * 1024u * 1024u;
/// Longest chain of files loading each other (a scene needing a template needing an asset...).
inline constexpr size_t kMaxFileNesting = 32;
/// Most errors one file reports before its reading stops.
inline constexpr size_t kMaxErrorsPerFile = 20;

}  // namespace platform::data_limits
