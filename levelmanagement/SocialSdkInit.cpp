/*
 * Reports an app activation to the social SDK, initialising it first when needed.
 */
#include "levelmanagement/SocialSdkInit.h"

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/SocialSdk.h"
#include "util/KeepFirst.h"

void SocialSdkInit::OnCreate() {
    if (!KeepFirst(instance, *this)) return;
    Activate();
}

void SocialSdkInit::OnAppPause(bool paused) {
    // Only the registered instance reports a resume, so a duplicate still waiting for destruction
    // adds no second activation.
    if (paused || instance.Get() != this) return;
    Activate();
}

void SocialSdkInit::Activate() {
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
    } else {
        // Activation waits for the completion callback here.
        platform::SocialSdk::Init([] { platform::SocialSdk::ActivateApp(); });
    }
}

void SocialSdkInit::Reflect(platform::Reflector<SocialSdkInit>&) {}

PLATFORM_REGISTER_TYPE(SocialSdkInit)
