/*
 * Spawns from a pool on a timer and logs pool counts after each spawn. OnStart picks up the
 * registered manager, and OnUpdate adds up frame time until the delay has passed.
 */
#include "game/objects/PoolCaller.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Time.h"

namespace Korvane {

void PoolCaller::OnStart() {
    poolManager = PoolManager::Instance;
}

void PoolCaller::OnUpdate() {
    count += platform::Time::DeltaTime();
    if (count < delay) return;
    PoolManager* pool = poolManager.Get();
    // Without a manager the timer is not reset, so the check repeats each frame.
    if (!pool) return;
    pool->SpawnFromPool("Cube", platform::Vector3::Zero(), platform::Quaternion::Identity());
    // Reset to zero rather than reduced by `delay`: at 0.02 seconds a frame, any time past the
    // delay is dropped instead of carried over.
    count = 0.0f;
    // "Cube2" as the demo has always logged it: the total of a second pool, if configured.
    const int32_t total = pool->PoolItems("Cube2");
    const int32_t free = pool->PoolItemsFree("Cube");
    platform::Console::Info(std::string("Total: ")
                                .append(std::to_string(total))
                                .append(" Free: ")
                                .append(std::to_string(free)));
}

void PoolCaller::Reflect(platform::Reflector<PoolCaller>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::PoolCaller)
