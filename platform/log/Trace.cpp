/*
 * Formats trace records as one-line JSON and hands them to a single sink, either a caller's
 * function or a file. Attaching a sink also installs MirrorLog as the Console's trace hook, so
 * console lines above debug level become records along the same path. The sink_ pointer doubles as
 * the on/off flag, while SinkStorage owns the function it points to.
 */
#include "platform/log/Trace.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/file/RegularFile.h"
#include "platform/log/Console.h"

namespace platform {

Trace::Sink* Trace::sink_ = nullptr;

namespace {

std::unique_ptr<Trace::Sink>& SinkStorage() {
    static std::unique_ptr<Trace::Sink> storage;
    return storage;
}

TraceStamp::Clock& FrameClock() {
    static TraceStamp::Clock clock = nullptr;
    return clock;
}

FILE*& TraceFile() {
    static FILE* file = nullptr;
    return file;
}

void MirrorLog(const LogLine& line) {
    if (line.level == LogLevel::Debug) return;
    // Indexed by the enum value, so the order must match LogLevel.
    static constexpr const char* kLevels[] = {"debug", "info", "warning", "error"};
    Trace::Emit("log", {{"level", kLevels[int(line.level)]}, {"text", line.text}});
}

// Times are sums of frame lengths: to the nanosecond, so 36 frames of 1/60 s read 0.6 and
// not 0.6000000000000002.
double Nanoseconds(double seconds) {
    // JSON has no form for infinity or NaN, so such a time is written as 0.
    return std::isfinite(seconds) ? std::round(seconds * 1e9) / 1e9 : 0.0;
}

}  // namespace

TraceStamp TraceStamp::Now() {
    return FrameClock() ? FrameClock()() : TraceStamp{};
}

void TraceStamp::SetClock(Clock clock) {
    FrameClock() = clock;
}

std::string Trace::Format(std::string_view kind, std::initializer_list<TraceField> fields) {
    return Format(TraceStamp::Now(), kind, fields);
}

std::string Trace::Format(const TraceStamp& stamp, std::string_view kind,
                          std::initializer_list<TraceField> fields) {
    // The ordered type keeps insertion order, so the stamp and kind come first. A field whose key
    // repeats one of these replaces its value in place.
    nlohmann::ordered_json j;
    j["frame"] = stamp.frame;
    j["time"] = Nanoseconds(stamp.time);
    j["realtime"] = Nanoseconds(stamp.realtime);
    j["kind"] = kind;
    for (const TraceField& f : fields) {
        auto& slot = j[std::string(f.key)];
        switch (f.kind) {
            case TraceField::Kind::String:
                slot = std::string(f.s);
                break;
            case TraceField::Kind::Int:
                slot = f.i;
                break;
            case TraceField::Kind::Float:
                slot = std::isfinite(f.f) ? nlohmann::ordered_json(f.f) : nullptr;
                break;
            case TraceField::Kind::Bool:
                slot = f.b;
                break;
        }
    }
    // An indent of -1 keeps the record on one line, and the replace handler substitutes invalid
    // UTF-8 where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Relies on Emit having checked sink_, which is dereferenced here without a test.
void Trace::Write(std::string_view kind, std::initializer_list<TraceField> fields) {
    const std::string line = Format(kind, fields);
    (*sink_)(line);
}

void Trace::EmitAt(const TraceStamp& stamp, std::string_view kind,
                   std::initializer_list<TraceField> fields) {
    if (!sink_) return;
    const std::string line = Format(stamp, kind, fields);
    (*sink_)(line);
}

void Trace::SetSink(Sink sink) {
    Close();
    if (!sink) return;
    SinkStorage() = std::make_unique<Sink>(std::move(sink));
    sink_ = SinkStorage().get();
    Console::SetTraceHook(&MirrorLog);
}

bool Trace::OpenFile(const std::string& path) {
    std::string why;
    FILE* file = RegularFile::OpenForWriting(path, why);
    if (!file) {
        // An earlier sink is still attached at this point, so a failed open leaves it running and
        // it records this error too.
        Console::Error("Trace: cannot open '" + path + "' for writing (" + why + ")");
        return false;
    }
    SetSink([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        std::fflush(file);
    });
    // Stored only after SetSink, whose call to Close closes whatever handle is held here. Set any
    // earlier, the new file would be closed instead of the previous one.
    TraceFile() = file;
    return true;
}

void Trace::Close() {
    // Cleared before the storage it points into is freed. The file is closed last, once the sink
    // that writes to it is gone.
    sink_ = nullptr;
    SinkStorage().reset();
    Console::SetTraceHook(nullptr);
    if (FILE*& file = TraceFile()) {
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace platform
