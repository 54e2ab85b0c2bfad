/*
 * Reports level starts, completions and failures to the analytics SDK as progression events.
 * Milestones raised on the class-wide lists reach the one registered instance while it is enabled,
 * and each handler turns the zero-based index into a one-based number. Completions and failures
 * are sent at once. A start takes two steps: LevelStart stores the number in currLVL and schedules
 * LevelStartEvent, which reads it back and sends it.
 */
#include "services/analytics/KanalyticsManager.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "util/KeepFirst.h"

namespace Korvane::Analytics {
namespace {

// "Level" directly followed by the one-based number: "Level1".
std::string Progression(int64_t number) {
    std::string s = "Level";
    s.append(std::to_string(number));
    return s;
}

// Start and end events are counted in real time since launch: a start in the first seconds
// waits, so the SDK (initialised on the first frame) is up before the first event.
constexpr float kEarlyStartSeconds = 3.0f;

}  // namespace

// The instance has to be settled here, because OnEnable compares against it before subscribing.
void KanalyticsManager::OnCreate() {
    KeepFirst(instance, *this);
}

// The flag keeps a repeated enable from adding the handlers twice. A duplicate leaves with the
// flag still false, so its OnDisable has nothing to remove.
void KanalyticsManager::OnEnable() {
    if (!IsRegistered() || subscribed_) return;
    subscribed_ = true;
    onLevelStart.Subscribe(this, &KanalyticsManager::LevelStart);
    onLevelCompleted.Subscribe(this, &KanalyticsManager::LevelCompleted);
    onLevelFaild.Subscribe(this, &KanalyticsManager::LevelFaild);
}

// Tests the flag alone, not IsRegistered, so the handlers come off even if the instance reference
// no longer points here.
void KanalyticsManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    onLevelStart.Unsubscribe(this, &KanalyticsManager::LevelStart);
    onLevelCompleted.Unsubscribe(this, &KanalyticsManager::LevelCompleted);
    onLevelFaild.Unsubscribe(this, &KanalyticsManager::LevelFaild);
}

void KanalyticsManager::LevelStart(int32_t lvl) {
    const float t = platform::Time::RealtimeSinceStartup();
    currLVL = int32_t(int64_t(lvl) + 1);
    // At 1.2 s after launch the delay is the full 3 s, not the remaining 1.8 s; from 3 s on it is
    // 0. The method is named by a string that matches its entry in Reflect, so rename both
    // together.
    Invoke("LevelStartEvent", t < kEarlyStartSeconds ? kEarlyStartSeconds : 0.0f);
}

void KanalyticsManager::LevelStartEvent() {
    std::string text = "KAnalitics:Startedlevel:";
    Message(text.append(std::to_string(currLVL)));
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Start,
                                                Progression(currLVL));
}

// The sum is made in 64 bits, so even the largest index cannot overflow. Index 4 with score 120 is
// sent as "Level5" with 120.
void KanalyticsManager::LevelCompleted(int32_t lvl, int32_t score) {
    const int64_t number = int64_t(lvl) + 1;
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Complete,
                                                Progression(number), score);
    std::string text = "KAnalitics:Completed:level:";
    Message(text.append(std::to_string(number)));
}

void KanalyticsManager::LevelFaild(int32_t lvl) {
    const int64_t number = int64_t(lvl) + 1;
    platform::AnalyticsSdk::AddProgressionEvent(platform::ProgressionStatus::Fail,
                                                Progression(number));
    std::string text = "KAnalitics:Faild:level:";
    Message(text.append(std::to_string(number)));
}

// Only the log line depends on the debug field; the SDK events are sent either way.
void KanalyticsManager::Message(std::string_view message) {
    if (!debug) return;
    std::string line = "<color=yellow>";
    line.append(message).append("</color>");
    platform::Console::Info(line);
}

void KanalyticsManager::Reflect(platform::Reflector<KanalyticsManager>& r) {
    r.Field("debug", &KanalyticsManager::debug, "also log each milestone (a yellow info line)")
        .Method("LevelStart", &KanalyticsManager::LevelStart)
        .Method("LevelStartEvent", &KanalyticsManager::LevelStartEvent)
        .Method("LevelFaild", &KanalyticsManager::LevelFaild);
}

}  // namespace Korvane::Analytics

PLATFORM_REGISTER_TYPE(Korvane::Analytics::KanalyticsManager)
