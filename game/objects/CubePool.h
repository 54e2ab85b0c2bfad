#pragma once

#include "game/objects/IPoolable.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsBody.h"

namespace Korvane {

/// A pooled demo cube: thrown in a random direction with a random colour when handed out,
/// free again (deactivated) 5 seconds later.
class CubePool : public platform::Component, public IPoolable {
    PLATFORM_OBJECT(CubePool, platform::Component)

    void OnObjectSpawn() override;

protected:
    void OnCreate() override;

private:
    platform::Sequence DisableAfterDelay();

    platform::Ref<platform::PhysicsBody> physicsBody;
};

}  // namespace Korvane
