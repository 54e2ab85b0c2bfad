#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/flow/events/EventObject.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Korvane {

/// The scene's hub of named game events ("StartLevel", "EndLevel", "GameOver"). Entries come
/// from scene data and grow by names created at run time; the first entry of a name wins.
/// The first live hub registers itself when created and is reached through instance().
class EventManager : public platform::Component {
    PLATFORM_OBJECT(EventManager, platform::Component)

    /// The hub's entries, searched front to back.
    std::vector<EventObject> eventDictionary;

    /// The registered hub; none until the first is created.
    static inline platform::Ref<EventManager> eventManager;

    /// The registered live hub, or null after logging "Event Manager is missing.".
    static EventManager* instance();

    /// Raises `name`: calls the first entry of that name (data entries, then run-time
    /// listeners); nothing when there is none. Traces an "event" record either way.
    void Invoke(const std::string& name);
    /// Adds `listener` to the named entry. Without such an entry: false, or with
    /// `forceCreateEvent` a new entry at the end of the registered hub's list.
    bool StartListening(std::string_view eventName, const platform::Callback<>& listener,
                        bool forceCreateEvent);
    /// Removes `listener` (the last equal one) from the named entry; false when there is no
    /// entry of that name. The entry stays.
    bool StopListening(std::string_view eventName, const platform::Callback<>& listener);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::WiredEvent* FindEvent(std::string_view name);
    /// Handler of the tutorial hint's hiding.
    void StartLevel();

    bool listeningToTutorial_ = false;
};

}  // namespace Korvane
