#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Keeps the first scene object carrying it alive across scene loads; every later carrier is
/// destroyed with everything under it while the first lives. One registration for all
/// carriers, whatever object they sit on.
class PreserveInScenes : public platform::Component {
    PLATFORM_OBJECT(PreserveInScenes, platform::Component)

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<PreserveInScenes> instance;
};
