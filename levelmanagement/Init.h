#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Initialises the analytics SDK once per run, on its first frame. The first one created
/// is kept across loads; a later one goes with its object.
class Init : public platform::Component {
    PLATFORM_OBJECT(Init, platform::Component)

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Initialization();

    static inline platform::Ref<Init> instance;
};
