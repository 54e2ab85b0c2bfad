/*
 * Queues initialisation requests with the frame they were made in and completes them from
 * BeginFrame once the frame count has moved on. The first completion sets the flag that
 * ActivateApp requires.
 */
#include "platform/sdk/SocialSdk.h"

#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"

namespace platform {

SocialSdk& SocialSdk::Get() {
    return Engine::Current().System<SocialSdk>();
}

bool SocialSdk::IsInitialized() {
    return Get().initialized_;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    SocialSdk& sdk = Get();
    sdk.pending_.push_back({std::move(onInitComplete), Engine::Current().FrameCount()});
    Trace::Emit("social", {{"call", "init"}});
}

void SocialSdk::ActivateApp() {
    SocialSdk& sdk = Get();
    if (!sdk.initialized_) {
        Console::Warning("SocialSdk: ActivateApp before the SDK is initialised; ignored");
        return;
    }
    ++sdk.activations_;
    Trace::Emit("social", {{"call", "activateApp"}});
}

int64_t SocialSdk::ActivationCount() {
    return Get().activations_;
}

void SocialSdk::BeginFrame() {
    if (pending_.empty()) return;
    const uint64_t frame = Engine::Current().FrameCount();
    // Callbacks may ask again; those wait for the frame after.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        // A request stamped 5 stays queued while the count is 5 and becomes due at 6.
        if (p.frame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due) {
        // Set before the callback runs, so a callback can already call ActivateApp; later
        // completions skip the trace but still get their callback.
        if (!initialized_) {
            initialized_ = true;
            Trace::Emit("social", {{"call", "initialized"}});
        }
        if (p.callback) p.callback();
    }
}

}  // namespace platform
