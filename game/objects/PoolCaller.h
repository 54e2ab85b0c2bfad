#pragma once

#include "game/objects/PoolManager.h"
#include "platform/core/Component.h"

namespace Korvane {

/// Demo spawner: takes a cube from the "Cube" pool ten times a second and logs the counts.
class PoolCaller : public platform::Component {
    PLATFORM_OBJECT(PoolCaller, platform::Component)

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    platform::Ref<PoolManager> poolManager;
    float count = 0.0f;
    float delay = 0.1f;
};

}  // namespace Korvane
