/*
 * Counts progression events, emits each as a trace record and appends it as one JSON line to a
 * file beside the store. The static methods reach the running engine's instance through Get, so
 * the count and the initialised flag belong to that engine. Counting and tracing come first and
 * happen even when there is no file to write.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <filesystem>
#include <fstream>

#include "platform/data/Json.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"

namespace platform {

AnalyticsSdk& AnalyticsSdk::Get() {
    return Engine::Current().System<AnalyticsSdk>();
}

const char* AnalyticsSdk::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

void AnalyticsSdk::Initialize() {
    AnalyticsSdk& sdk = Get();
    if (sdk.initialized_) return;
    sdk.initialized_ = true;
    Trace::Emit("analytics", {{"call", "initialize"}});
}

bool AnalyticsSdk::IsInitialized() {
    return Get().initialized_;
}

int64_t AnalyticsSdk::EventCount() {
    return Get().events_;
}

std::string AnalyticsSdk::EventsPath() {
    const std::string store = Store::Path();
    if (store.empty()) return {};
    // A store at "save/store.json" gives "save/analytics.jsonl".
    return (std::filesystem::path(store).parent_path() / "analytics.jsonl").string();
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view progression,
                                       std::optional<int32_t> score) {
    AnalyticsSdk& sdk = Get();
    ++sdk.events_;
    const char* name = StatusName(status);
    if (score) {
        Trace::Emit("analytics",
                    {{"status", name}, {"progression", progression}, {"score", int64_t(*score)}});
    } else {
        Trace::Emit("analytics", {{"status", name}, {"progression", progression}});
    }
    const std::string path = EventsPath();
    if (path.empty()) return;
    // The JSON writer escapes whatever the progression string holds.
    Json line = {{"realtime", Engine::Current().RealTime()},
                 {"status", name},
                 {"progression", std::string(progression)}};
    if (score) line["score"] = *score;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file sets `ec`, so nothing is moved. A file of 262144 bytes is renamed before the
    // append, which then starts a new one.
    if (!ec && size >= kMaxEventsBytes) std::filesystem::rename(path, path + ".1", ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace platform
