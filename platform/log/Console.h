#pragma once

#include <functional>
#include <string_view>

#include "platform/log/LogLine.h"

namespace platform {

/// The console log. Every line goes to the terminal sink (stderr, when enabled), then to each
/// added sink in the order they were added, then to the trace hook, before the call returns.
/// Lines keep their rich-text tags; the terminal sink renders them as colours on a tty and
/// drops them otherwise.
/// Meant for the main thread; calls from other threads are serialised by a lock, and a sink
/// may log from inside its callback (nesting is cut off a few levels deep).
class Console {
public:
    /// Receives every line after it has been written to the terminal.
    using Sink = std::function<void(const LogLine&)>;
    /// Mirror of every line into another layer (one plain pointer so a null hook costs a test).
    using TraceHook = void (*)(const LogLine&);

    /// Logs a debug line.
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    /// Logs an info line.
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    /// Logs a warning line.
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    /// Logs an error line.
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Logs a line of the given level.
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink and returns its id (> 0); an empty function is not added and gives 0. A
    /// sink added while a line is being dispatched first sees the next line.
    static int AddSink(Sink sink);
    /// Removes the sink with this id; unknown ids are ignored. A sink removed while a line is
    /// being dispatched gets no further lines, not even the rest of that one.
    static void RemoveSink(int id);

    /// Turns the stderr terminal sink on or off (on at start).
    static void SetTerminalEnabled(bool enabled);
    /// Whether the terminal sink is on.
    static bool TerminalEnabled();
    /// The lowest level the terminal sink writes (Info at start); sinks get every line.
    static void SetTerminalLevel(LogLevel lowest);
    static LogLevel TerminalLevel();
    /// Error lines logged since the start (or the last reset); what the exit status follows.
    static int ErrorCount();
    static void ResetErrorCount();

    /// Sets (or clears, with nullptr) the single trace hook, called after the sinks.
    static void SetTraceHook(TraceHook hook);
};

}  // namespace platform
