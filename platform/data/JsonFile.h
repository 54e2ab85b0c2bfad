#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace platform {

/// Reads and parses JSON from outside with the limits of DataLimits.h applied while
/// parsing, so a hostile document never reaches the recursive parts of the JSON library.
class JsonFile {
public:
    /// Parses the file at `filePath`; errors name the file as `displayName`.
    static DataResult<Json> Read(const std::string& filePath, const std::string& displayName);
    /// Parses `text`; errors name it as `displayName`.
    static DataResult<Json> Parse(std::string_view text, const std::string& displayName);
};

}  // namespace platform
