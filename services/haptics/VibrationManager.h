#pragma once

#include "platform/core/Component.h"

/// Turns the haptic events into calls of the haptics library, gated by the player's
/// vibration switch ("vibrationIsON", read once on the first frame, then following the pause
/// menu's vibration button). The library's own global switch is turned off on the first frame,
/// so requests are traced and gated but vibrate nothing.
class VibrationManager : public platform::Component {
    PLATFORM_OBJECT(VibrationManager, platform::Component)

    static constexpr const char* kVibrationKey = "vibrationIsON";

    /// Continuous haptic: intensity and sharpness 0..1, duration in seconds.
    float loopIntensity = 0.5f;
    float loopSharpness = 0.75f;
    float loopDuration = 1.0f;

    bool IsVibrationOn() const { return isVibrationOn; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Soft();
    void Medium();
    void Heavy();
    // Whether the impact may go out; writes a "haptic" trace record with the decision.
    bool Gate(const char* event) const;
    void LoopStart();
    void LoopStop();
    void ChangeVibrationStatus();

    bool isVibrationOn = false;
    bool subscribed_ = false;
};
