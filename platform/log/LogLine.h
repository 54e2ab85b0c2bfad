#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Severity of a console line.
/// Severity of a console line, lowest first. Debug lines (library noise, details) reach the
/// terminal only when asked for and never the trace.
enum class LogLevel : int32_t { Debug, Info, Warning, Error };

/// One console line as the sinks receive it; rich-text tags are kept in the text.
struct LogLine {
    /// Severity.
    LogLevel level = LogLevel::Info;
    /// The text exactly as logged, colour tags included.
    std::string text;
};

}  // namespace platform
