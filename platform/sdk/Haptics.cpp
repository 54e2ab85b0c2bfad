/*
 * Tallies haptic requests twice, once on arrival and once after the global switch, and traces
 * those that pass. The request methods share one order: count as received, return if the switch is
 * off, count as played, trace. Switch and tallies live in the current engine's instance.
 */
#include "platform/sdk/Haptics.h"

#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// Returns a pointer into whichever tally is passed, so received and played use the same mapping.
// Types other than light, medium and heavy give null, which callers must test before counting.
int64_t* ImpactSlot(Haptics::Counts& counts, Haptics::HapticTypes type) {
    switch (type) {
        case Haptics::HapticTypes::LightImpact:
            return &counts.impacts[0];
        case Haptics::HapticTypes::MediumImpact:
            return &counts.impacts[1];
        case Haptics::HapticTypes::HeavyImpact:
            return &counts.impacts[2];
        default:
            return nullptr;
    }
}

}  // namespace

Haptics& Haptics::Get() {
    return Engine::Current().System<Haptics>();
}

const char* Haptics::TypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "selection";
        case HapticTypes::Success:
            return "success";
        case HapticTypes::Warning:
            return "warning";
        case HapticTypes::Failure:
            return "failure";
        case HapticTypes::LightImpact:
            return "light";
        case HapticTypes::MediumImpact:
            return "medium";
        case HapticTypes::HeavyImpact:
            return "heavy";
        case HapticTypes::RigidImpact:
            return "rigid";
        case HapticTypes::SoftImpact:
            return "soft";
        case HapticTypes::None:
            return "none";
    }
    return "unknown";
}

void Haptics::SetHapticsActive(bool active) {
    Get().active_ = active;
}

bool Haptics::HapticsActive() {
    return Get().active_;
}

void Haptics::Haptic(HapticTypes type, bool, bool, Component*, int32_t) {
    Haptics& h = Get();
    // A type without a slot, such as Success, changes neither tally but is still traced below
    // while the switch is on.
    if (int64_t* n = ImpactSlot(h.received_, type)) ++*n;
    if (!h.active_) return;
    if (int64_t* n = ImpactSlot(h.played_, type)) ++*n;
    Trace::Emit("haptic", {{"request", "impact"}, {"impact", TypeName(type)}});
}

void Haptics::ContinuousHaptic(float intensity, float sharpness, float duration,
                               HapticTypes fallback, Component*, bool, int32_t) {
    Haptics& h = Get();
    ++h.received_.continuous;
    if (!h.active_) return;
    ++h.played_.continuous;
    // The values are recorded as given, without clamping. Nothing times the duration, so no stop
    // record follows by itself.
    Trace::Emit("haptic", {{"request", "continuous"},
                           {"intensity", intensity},
                           {"sharpness", sharpness},
                           {"duration", duration},
                           {"fallback", TypeName(fallback)}});
}

void Haptics::StopContinuousHaptic(bool) {
    Haptics& h = Get();
    // No running state is kept, so a stop counts even when no continuous haptic came before it.
    ++h.received_.stops;
    if (!h.active_) return;
    ++h.played_.stops;
    Trace::Emit("haptic", {{"request", "stop"}});
}

// The reference is to the live tally, which later requests keep changing; copy it to compare
// before and after.
const Haptics::Counts& Haptics::Received() {
    return Get().received_;
}

const Haptics::Counts& Haptics::Played() {
    return Get().played_;
}

}  // namespace platform
