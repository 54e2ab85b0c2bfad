#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Severity of a console line.
enum class LogLevel : int32_t { Info, Warning, Error };

/// One console line as the sinks receive it; rich-text tags are kept in the text.
struct LogLine {
    /// Severity.
    LogLevel level = LogLevel::Info;
    /// The text exactly as logged, colour tags included.
    std::string text;
};

}  // namespace platform
