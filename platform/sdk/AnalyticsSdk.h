#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/EngineSystem.h"

namespace platform {

/// Status of a progression event.
enum class ProgressionStatus : int32_t { Start, Complete, Fail };

/// Stand-in for the outside analytics SDK. Each progression event is appended as one JSON
/// line to "analytics.jsonl" next to the store file (nowhere while the store is in memory
/// only) and emitted as an "analytics" trace record. Calls are made without checking their
/// outcome, as with the real SDK, so a file that cannot be written only loses the line.
class AnalyticsSdk final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Services;
    /// Initialises the SDK; traces {"call": "initialize"}. Later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    /// One progression event: status, one progression string and an optional score.
    static void AddProgressionEvent(ProgressionStatus status, std::string_view progression,
                                    std::optional<int32_t> score = std::nullopt);
    /// Events sent by the running engine (tests, the debug inspector).
    static int64_t EventCount();
    /// The file events are appended to; empty while the store has no file. Once it holds
    /// kMaxEventsBytes it becomes "<file>.1" (dropping the one before), so the two stay
    /// under twice that however many runs append.
    static std::string EventsPath();
    static constexpr uintmax_t kMaxEventsBytes = 256 * 1024;

    /// "start", "complete" or "fail".
    static const char* StatusName(ProgressionStatus status);

private:
    static AnalyticsSdk& Get();

    bool initialized_ = false;
    int64_t events_ = 0;
};

}  // namespace platform
