#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Json.h"

namespace platform {

/// Checks, in one pass over the text and before any document is built, that arrays and
/// objects nest at most `maxDepth` levels and hold at most `maxElements` entries each.
/// Returns what is wrong, or nothing. Strings are skipped the way the JSON lexer does, so
/// brackets and commas inside them do not count. (nlohmann's parser callback can do the same
/// but its bookkeeping grows quadratically with long arrays of objects.)
std::optional<std::string> CheckJsonShape(std::string_view text, int maxDepth, size_t maxElements);

/// A key given twice in one JSON object: the key and the JSON pointer of its second use.
struct DuplicateKey {
    std::string key;
    std::string pointer;
};

/// Parses `text` as Json::parse does (throwing its exceptions on malformed text), and finds
/// the first key given twice in one object, which Json::parse would let the last one win.
Json ParseJsonOnce(std::string_view text, std::optional<DuplicateKey>& duplicate);

}  // namespace platform
