#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Initialises the social-network SDK once per run and reports an app activation at launch
/// and at every return from the background. The first one created is kept across loads; a
/// later one goes with its object.
class SocialSdkInit : public platform::Component {
    PLATFORM_OBJECT(SocialSdkInit, platform::Component)

    static inline platform::Ref<SocialSdkInit> instance;

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;

private:
    static void Activate();
};
