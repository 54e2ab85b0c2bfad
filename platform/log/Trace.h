#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

/// One field of a trace record: a key and a string, integer, float or bool value.
struct TraceField {
    enum class Kind : uint8_t { String, Int, Float, Bool };
    std::string_view key;
    Kind kind;
    std::string_view s{};
    int64_t i = 0;
    double f = 0.0;
    bool b = false;

    TraceField(std::string_view k, std::string_view v) : key(k), kind(Kind::String), s(v) {}
    TraceField(std::string_view k, const char* v) : key(k), kind(Kind::String), s(v) {}
    TraceField(std::string_view k, const std::string& v) : key(k), kind(Kind::String), s(v) {}
    TraceField(std::string_view k, int v) : key(k), kind(Kind::Int), i(v) {}
    TraceField(std::string_view k, int64_t v) : key(k), kind(Kind::Int), i(v) {}
    TraceField(std::string_view k, double v) : key(k), kind(Kind::Float), f(v) {}
    TraceField(std::string_view k, float v) : key(k), kind(Kind::Float), f(v) {}
    TraceField(std::string_view k, bool v) : key(k), kind(Kind::Bool), b(v) {}
};

/// When a record happened: the engine's frame, game time and real time (seconds).
struct TraceStamp {
    uint64_t frame = 0;
    double time = 0.0;
    double realtime = 0.0;
    /// The running engine's, or zeros when there is none.
    static TraceStamp Now();
    /// The frame clock Now() reads; the engine sets it while it runs (the log sits below it).
    using Clock = TraceStamp (*)();
    static void SetClock(Clock clock);
};

/// Structured records from components and services, one JSON object per line:
/// {"frame":N,"time":game_seconds,"realtime":seconds,"kind":"...",<fields>}, times rounded to
/// the nanosecond.
/// With no sink attached an emit costs one branch.
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Emits a record of `kind` (e.g. "log", "scene", "store", "event", "ui").
    static void Emit(std::string_view kind, std::initializer_list<TraceField> fields) {
        if (sink_) Write(kind, fields);
    }
    /// Emits a record stamped `stamp` instead of now (a closing record written after the
    /// engine is gone).
    static void EmitAt(const TraceStamp& stamp, std::string_view kind,
                       std::initializer_list<TraceField> fields);
    static bool Active() { return sink_ != nullptr; }
    /// Sends every record to `sink` (replacing any earlier one); an empty sink detaches.
    static void SetSink(Sink sink);
    /// Writes records to a file, flushed per line. False (and an error) when it cannot open.
    static bool OpenFile(const std::string& path);
    static void Close();

    /// The JSON line for a record, without the newline.
    static std::string Format(std::string_view kind, std::initializer_list<TraceField> fields);
    static std::string Format(const TraceStamp& stamp, std::string_view kind,
                              std::initializer_list<TraceField> fields);

private:
    static void Write(std::string_view kind, std::initializer_list<TraceField> fields);
    static Sink* sink_;
};

}  // namespace platform
