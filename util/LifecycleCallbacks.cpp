/*
 * Reflects the five events as named fields, so that they can be wired from outside; the class's
 * lifecycle overrides then invoke those that have something attached.
 */
#include "util/LifecycleCallbacks.h"

#include "platform/core/TypeBuilder.h"

void LifecycleCallbacks::Reflect(platform::Reflector<LifecycleCallbacks>& r) {
    r.Field("OnAwakeCallback", &LifecycleCallbacks::OnAwakeCallback)
        .Field("OnEnableCallback", &LifecycleCallbacks::OnEnableCallback)
        .Field("OnStartCallback", &LifecycleCallbacks::OnStartCallback)
        .Field("OnDisableCallback", &LifecycleCallbacks::OnDisableCallback)
        .Field("OnDestroyCallback", &LifecycleCallbacks::OnDestroyCallback);
}

PLATFORM_REGISTER_TYPE(LifecycleCallbacks)
