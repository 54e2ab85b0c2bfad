/*
 * Routes named events to their listeners through one registered hub. OnCreate registers the hub,
 * and Invoke, StartListening and StopListening all look names up through FindEvent. The hiding of
 * the tutorial hint enters through the private StartLevel, which raises the "StartLevel" entry
 * like any other event.
 */
#include "game/flow/events/EventManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "ui/kui/KUIActions.h"

namespace Korvane {

EventManager* EventManager::instance() {
    EventManager* hub = eventManager.Get();
    if (!hub) platform::Console::Error("Event Manager is missing.");
    return hub;
}

void EventManager::OnCreate() {
    // A destroyed hub counts as absent, so the hub of a reloaded scene takes over; a second
    // live hub stays unregistered.
    if (!eventManager) eventManager = this;
}

void EventManager::OnStart() {
    KUI::KUIActions::TutorialHideAction.Subscribe(this, &EventManager::StartLevel);
    // Lets OnDestroy skip the unsubscribing when OnStart never ran.
    listeningToTutorial_ = true;
}

void EventManager::OnDestroy() {
    if (listeningToTutorial_)
        KUI::KUIActions::TutorialHideAction.Unsubscribe(this, &EventManager::StartLevel);
    listeningToTutorial_ = false;
}

// The returned pointer leads into the vector, so it holds only until an entry is added or removed;
// use it at once and don't store it.
platform::WiredEvent* EventManager::FindEvent(std::string_view name) {
    for (EventObject& entry : eventDictionary) {
        if (entry.name == name) return &entry.action;
    }
    return nullptr;
}

void EventManager::Invoke(const std::string& name) {
    // Traced before the lookup, so names without an entry leave a record too.
    platform::Trace::Emit("event", {{"name", name}});
    if (platform::WiredEvent* event = FindEvent(name)) event->Invoke();
}

bool EventManager::StartListening(std::string_view eventName, const platform::Callback<>& listener,
                                  bool forceCreateEvent) {
    if (platform::WiredEvent* event = FindEvent(eventName)) {
        event->AddListener(listener);
        return true;
    }
    if (!forceCreateEvent) return false;
    // The search above covers this hub's own list, but a new entry goes to the registered hub,
    // which can be a different object.
    EventManager* hub = instance();
    if (!hub) return false;
    EventObject& entry = hub->eventDictionary.emplace_back();
    entry.name = std::string(eventName);
    entry.action.AddListener(listener);
    return true;
}

bool EventManager::StopListening(std::string_view eventName, const platform::Callback<>& listener) {
    platform::WiredEvent* event = FindEvent(eventName);
    if (!event) return false;
    event->RemoveListener(listener);
    // True means the entry exists, not that the listener was in it.
    return true;
}

void EventManager::StartLevel() {
    Invoke("StartLevel");
}

void EventManager::Reflect(platform::Reflector<EventManager>& r) {
    r.Field("eventDictionary", &EventManager::eventDictionary,
            "the hub's entries, searched front to back")
        .Method("Invoke", &EventManager::Invoke)
        .Method("StartLevel", &EventManager::StartLevel);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::EventManager)
