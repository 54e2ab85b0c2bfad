#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/EngineSystem.h"

namespace platform {

/// Stand-in for the outside social-network SDK. Initialisation completes at the start of a
/// later frame, on the main thread, like the real one's; each call is traced as "social".
class SocialSdk final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Services;
    /// True once an initialisation has completed.
    static bool IsInitialized();
    /// Starts initialising; `onInitComplete` (may be empty) runs once it has completed, in a
    /// later frame, also when the SDK was initialised already. Traces {"call": "init"}.
    static void Init(std::function<void()> onInitComplete = {});
    /// Reports that the app was activated (launch, return from the background). Traces
    /// {"call": "activateApp"}; ignored, with a warning, before initialisation completes.
    static void ActivateApp();
    /// App activations reported to the running engine's SDK.
    static int64_t ActivationCount();

    /// Completes initialisations requested in an earlier frame.
    void BeginFrame() override;

private:
    static SocialSdk& Get();

    struct Pending {
        std::function<void()> callback;
        uint64_t frame = 0;
    };
    std::vector<Pending> pending_;
    bool initialized_ = false;
    int64_t activations_ = 0;
};

}  // namespace platform
