#include "levelmanagement/PreserveInScenes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "util/KeepFirst.h"

void PreserveInScenes::OnCreate() {
    KeepFirst(instance, *this);
}

void PreserveInScenes::OnDestroy() {
    // Leaves no stale registration behind an engine that is torn down.
    if (instance.Get() == this) instance.Reset();
}

void PreserveInScenes::Reflect(platform::Reflector<PreserveInScenes>&) {}

PLATFORM_REGISTER_TYPE(PreserveInScenes)
