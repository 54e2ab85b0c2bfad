/*
 * Each request goes through Raise, which emits a "haptic" trace record and then invokes the
 * matching list, so a request is traced even with no subscriber.
 */
#include "services/haptics/VibrationEvents.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Trace.h"

namespace {

// The trace comes first, so the request's record precedes what subscribers trace in response.
void Raise(const platform::CallbackList<>& list, const char* type) {
    platform::Trace::Emit("haptic", {{"type", type}});
    list.Invoke();
}

}  // namespace

void VibrationEvents::Soft() {
    Raise(OnSoft, "Soft");
}
void VibrationEvents::Medium() {
    Raise(OnMedium, "Medium");
}
void VibrationEvents::Heavy() {
    Raise(OnHeavy, "Heavy");
}
void VibrationEvents::LoopStart() {
    Raise(OnLoopStart, "LoopStart");
}
void VibrationEvents::LoopStop() {
    Raise(OnLoopStop, "LoopStop");
}

void VibrationEvents::Reflect(platform::Reflector<VibrationEvents>&) {}

PLATFORM_REGISTER_TYPE(VibrationEvents)
