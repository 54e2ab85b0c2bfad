#include "levelmanagement/PreserveInScenes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"

void PreserveInScenes::OnCreate() {
    platform::Engine& engine = platform::Engine::Current();
    if (instance) {
        engine.Destroy(Owner());
        return;
    }
    instance = this;
    engine.KeepAcrossLoads(Owner());
}

void PreserveInScenes::OnDestroy() {
    // Leaves no stale registration behind an engine that is torn down.
    if (instance.Get() == this) instance.Reset();
}

void PreserveInScenes::Reflect(platform::Reflector<PreserveInScenes>&) {}

PLATFORM_REGISTER_TYPE(PreserveInScenes)
