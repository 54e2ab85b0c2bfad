/*
 * Listens to VibrationEvents while enabled and turns the requests into calls of the haptics
 * library. Soft, medium and heavy impacts first pass Gate, which traces its decision and answers
 * from isVibrationOn. That flag is loaded from the store in OnStart and flipped whenever the UI
 * raises its vibration action.
 */
#include "services/haptics/VibrationManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/sdk/Haptics.h"
#include "platform/storage/Store.h"
#include "services/haptics/VibrationEvents.h"
#include "services/log/PrintMachineHandler.h"
#include "ui/kui/KUIActions.h"

namespace {

using platform::Haptics;

// Keeps the fixed arguments in one place, so the three strengths differ only in the type they
// pass.
void Impact(Haptics::HapticTypes type) {
    Haptics::Haptic(type, false, false, nullptr, -1);
}

// Writes nothing while PrintMachineHandler::printON is false; the records Gate emits do not depend
// on that switch.
void Trace(const char* message) {
    PrintMachineHandler::Print(message, PrintMachineHandler::TYPE::DEBUG,
                               PrintMachineHandler::COLOR::YELLOW);
}

}  // namespace

// Every subscription made here needs its counterpart in OnDisable, or a disabled manager would
// still be called. The flag keeps the pairs balanced when either method runs twice in a row.
void VibrationManager::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    VibrationEvents::OnLoopStart.Subscribe(this, &VibrationManager::LoopStart);
    VibrationEvents::OnLoopStop.Subscribe(this, &VibrationManager::LoopStop);
    VibrationEvents::OnMedium.Subscribe(this, &VibrationManager::Medium);
    VibrationEvents::OnHeavy.Subscribe(this, &VibrationManager::Heavy);
    VibrationEvents::OnSoft.Subscribe(this, &VibrationManager::Soft);
    KUI::KUIActions::ClickVibrationAction.Subscribe(this, &VibrationManager::ChangeVibrationStatus);
}

void VibrationManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    VibrationEvents::OnLoopStart.Unsubscribe(this, &VibrationManager::LoopStart);
    VibrationEvents::OnLoopStop.Unsubscribe(this, &VibrationManager::LoopStop);
    VibrationEvents::OnMedium.Unsubscribe(this, &VibrationManager::Medium);
    VibrationEvents::OnHeavy.Unsubscribe(this, &VibrationManager::Heavy);
    VibrationEvents::OnSoft.Unsubscribe(this, &VibrationManager::Soft);
    KUI::KUIActions::ClickVibrationAction.Unsubscribe(this,
                                                      &VibrationManager::ChangeVibrationStatus);
}

void VibrationManager::OnStart() {
    // With no stored value the default of 1 switches vibration on; a stored value other than 1
    // counts as off. Before this line runs the flag is false, so earlier impacts are stopped at
    // the gate.
    isVibrationOn = platform::Store::GetInt(kVibrationKey, 1) == 1;
    Haptics::SetHapticsActive(false);
}

// The player's switch decides; the trace says which way, so a run shows why nothing buzzed.
bool VibrationManager::Gate(const char* event) const {
    // Emitted before returning, so both outcomes leave a record: a soft request with the switch
    // off gives gate "off", event "Soft".
    platform::Trace::Emit("haptic", {{"gate", isVibrationOn ? "pass" : "off"}, {"event", event}});
    return isVibrationOn;
}

// Follows the button by toggling, not by rereading the store, so the flag stays in step only if
// the action is raised once per change.
void VibrationManager::ChangeVibrationStatus() {
    Trace("VIBRATION:CHANGE STATUS");
    isVibrationOn = !isVibrationOn;
}

// The gate comes first: a refused impact leaves its gate record but no debug line and no library
// call. Medium and Heavy keep the same order.
void VibrationManager::Soft() {
    if (!Gate("Soft")) return;
    Trace("VIBRATION:SOFT");
    Impact(Haptics::HapticTypes::LightImpact);
}

void VibrationManager::Medium() {
    if (!Gate("Medium")) return;
    Trace("VIBRATION:MEDIUM");
    Impact(Haptics::HapticTypes::MediumImpact);
}

void VibrationManager::Heavy() {
    if (!Gate("Heavy")) return;
    Trace("VIBRATION:HEAVY");
    Impact(Haptics::HapticTypes::HeavyImpact);
}

// The loop fields are read at each start, so a changed value applies from the next loop on.
void VibrationManager::LoopStart() {
    Haptics::ContinuousHaptic(loopIntensity, loopSharpness, loopDuration,
                              Haptics::HapticTypes::HeavyImpact, this, false, -1);
    platform::Console::Info("<color=green>vibration loop START!</color>");
}

void VibrationManager::LoopStop() {
    platform::Console::Info("<color=green>vibration loop STOP!</color>");
    Haptics::StopContinuousHaptic(false);
}

void VibrationManager::Reflect(platform::Reflector<VibrationManager>& r) {
    r.Field("loopIntensity", &VibrationManager::loopIntensity,
            "intensity of the continuous haptic, 0..1")
        .Field("loopSharpness", &VibrationManager::loopSharpness,
               "sharpness of the continuous haptic, 0..1")
        .Field("loopDuration", &VibrationManager::loopDuration, "duration of the continuous haptic",
               "s");
}

PLATFORM_REGISTER_TYPE(VibrationManager)
