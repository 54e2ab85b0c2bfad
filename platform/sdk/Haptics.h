#pragma once

#include <cstdint>

#include "platform/runtime/EngineSystem.h"

namespace platform {

class Component;

/// Stand-in for the outside haptics library. A global switch (on at start) gates every
/// request; a request that passes it is traced as "haptic" with a "request" field, and a
/// device without haptics is what the host has, so nothing else happens.
class Haptics final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Services;
    enum class HapticTypes : int32_t {
        Selection,
        Success,
        Warning,
        Failure,
        LightImpact,
        MediumImpact,
        HeavyImpact,
        RigidImpact,
        SoftImpact,
        None,
    };

    /// The global switch; while off, requests are counted as received and ignored.
    static void SetHapticsActive(bool active);
    static bool HapticsActive();

    /// One impact (or notification) haptic. `defaultToRegularVibrate`: fall back to a plain
    /// vibration where haptics are unsupported; `alsoRumble`: also rumble a controller.
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false,
                       bool alsoRumble = false, Component* host = nullptr,
                       int32_t controllerId = -1);
    /// A continuous haptic of `duration` seconds; `fallback` plays on devices without them.
    static void ContinuousHaptic(float intensity, float sharpness, float duration,
                                 HapticTypes fallback = HapticTypes::None,
                                 Component* host = nullptr, bool alsoRumble = false,
                                 int32_t controllerId = -1);
    /// Stops the continuous haptic.
    static void StopContinuousHaptic(bool alsoRumble = false);

    /// Requests of each kind the running engine's library received, switch or not, and those
    /// it played (passed the switch).
    struct Counts {
        int64_t impacts[3] = {0, 0, 0};  // light, medium, heavy
        int64_t continuous = 0;
        int64_t stops = 0;
    };
    static const Counts& Received();
    static const Counts& Played();

    static const char* TypeName(HapticTypes type);

private:
    static Haptics& Get();

    bool active_ = true;
    Counts received_;
    Counts played_;
};

}  // namespace platform
