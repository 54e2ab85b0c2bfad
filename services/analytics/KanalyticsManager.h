#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Korvane::Analytics {

/// Turns the level milestones raised on its class-wide lists into progression events of the
/// analytics SDK ("Level" + the one-based number). The first manager created is the one; it
/// listens while enabled, and milestones raised meanwhile without it are not reported.
class KanalyticsManager : public platform::Component {
    PLATFORM_OBJECT(KanalyticsManager, platform::Component)

    /// Level index (zero-based).
    static inline platform::CallbackList<int32_t> onLevelStart;
    /// Level index (zero-based), score.
    static inline platform::CallbackList<int32_t, int32_t> onLevelCompleted;
    /// Level index (zero-based).
    static inline platform::CallbackList<int32_t> onLevelFaild;

    /// Also log each milestone (a yellow info line).
    bool debug = false;

    static KanalyticsManager* Instance() { return instance.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStart(int32_t lvl);
    void LevelStartEvent();
    void LevelCompleted(int32_t lvl, int32_t score);
    void LevelFaild(int32_t lvl);
    void Message(std::string_view message);
    /// A duplicate waits for its deferred destruction without listening.
    bool IsRegistered() const { return instance.Get() == this; }

    static inline platform::Ref<KanalyticsManager> instance;
    int32_t currLVL = 0;
    bool subscribed_ = false;
};

}  // namespace Korvane::Analytics
