#include "platform/log/Trace.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/RegularFile.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

namespace platform {

Trace::Sink* Trace::sink_ = nullptr;

namespace {

std::unique_ptr<Trace::Sink>& SinkStorage() {
    static std::unique_ptr<Trace::Sink> storage;
    return storage;
}

FILE*& TraceFile() {
    static FILE* file = nullptr;
    return file;
}

void MirrorLog(const LogLine& line) {
    static constexpr const char* kLevels[] = {"info", "warning", "error"};
    Trace::Emit("log", {{"level", kLevels[int(line.level)]}, {"text", line.text}});
}

}  // namespace

std::string Trace::Format(std::string_view kind, std::initializer_list<TraceField> fields) {
    nlohmann::ordered_json j;
    const Engine* engine = Engine::TryCurrent();
    j["frame"] = engine ? engine->FrameCount() : 0;
    j["time"] = engine ? engine->GameTime() : 0.0;
    j["realtime"] = engine ? engine->RealTime() : 0.0;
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
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Trace::Write(std::string_view kind, std::initializer_list<TraceField> fields) {
    const std::string line = Format(kind, fields);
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
        Console::Error("Trace: cannot open '" + path + "' for writing (" + why + ")");
        return false;
    }
    SetSink([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        std::fflush(file);
    });
    TraceFile() = file;
    return true;
}

void Trace::Close() {
    sink_ = nullptr;
    SinkStorage().reset();
    Console::SetTraceHook(nullptr);
    if (FILE*& file = TraceFile()) {
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace platform
