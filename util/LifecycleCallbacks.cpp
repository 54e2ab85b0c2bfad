#include "util/LifecycleCallbacks.h"

#include "platform/core/TypeBuilder.h"

void LifecycleCallbacks::Reflect(platform::Reflector<LifecycleCallbacks>& r) {
    r.Field("OnAwakeCallback", &LifecycleCallbacks::OnAwakeCallback,
            "wired calls run when the component is created")
        .Field("OnEnableCallback", &LifecycleCallbacks::OnEnableCallback,
               "wired calls run each time the component is enabled")
        .Field("OnStartCallback", &LifecycleCallbacks::OnStartCallback,
               "wired calls run before the component's first frame")
        .Field("OnDisableCallback", &LifecycleCallbacks::OnDisableCallback,
               "wired calls run each time the component is disabled")
        .Field("OnDestroyCallback", &LifecycleCallbacks::OnDestroyCallback,
               "wired calls run when the component is destroyed");
}

PLATFORM_REGISTER_TYPE(LifecycleCallbacks)
