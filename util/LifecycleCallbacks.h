#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

/// Forwards its own lifecycle moments to wired events, so designers can hang behaviour on
/// them without writing a component. Events left empty are skipped.
class LifecycleCallbacks : public platform::Component {
    PLATFORM_OBJECT(LifecycleCallbacks, platform::Component)

    platform::WiredEvent OnAwakeCallback;
    platform::WiredEvent OnEnableCallback;
    platform::WiredEvent OnStartCallback;
    platform::WiredEvent OnDisableCallback;
    platform::WiredEvent OnDestroyCallback;

protected:
    void OnCreate() override { Fire(OnAwakeCallback); }
    void OnEnable() override { Fire(OnEnableCallback); }
    void OnStart() override { Fire(OnStartCallback); }
    void OnDisable() override { Fire(OnDisableCallback); }
    void OnDestroy() override { Fire(OnDestroyCallback); }

private:
    static void Fire(const platform::WiredEvent& event) {
        if (event.Count() > 0) event.Invoke();
    }
};
