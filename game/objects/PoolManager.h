#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/objects/PoolableObject.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// The game's object pool: per key, inactive copies of a template made up front and handed
/// out again and again, oldest first. Lives across scene loads; the first one created wins.
///
/// Copies live in the scene that was loaded when they were made, so unloading that scene
/// destroys them while the manager lives on. Dead copies are dropped before every lookup and
/// the pool is topped up to its `size` with new copies in the scene loaded now, so no copy
/// that no longer exists is ever handed out or counted.
class PoolManager : public platform::Component {
    PLATFORM_OBJECT(PoolManager, platform::Component)

    /// The registered manager.
    static inline platform::Ref<PoolManager> Instance;

    /// The pools, in order.
    std::vector<PoolableObject> objects;

    /// Hands out a copy of pool `tag`, activated and placed; none (and an error) for a key
    /// that is not configured.
    platform::SceneObject* SpawnFromPool(std::string_view tag, const platform::Vector3& position,
                                         const platform::Quaternion& rotation);
    /// Copies in the pool; 0 (and an error) for a missing key.
    int32_t PoolItems(std::string_view tag);
    /// Copies not active in the hierarchy; 0 (and an error) for a missing key.
    int32_t PoolItemsFree(std::string_view tag);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    using Pool = std::vector<platform::Ref<platform::SceneObject>>;

    bool CheckTag(std::string_view tag, Pool*& out);
    void GetFirstFreeElement(const Pool& list, platform::SceneObject*& out) const;
    const PoolableObject* Config(std::string_view tag) const;
    void Refill(Pool& list, const PoolableObject& config);
    static void AddCopy(Pool& list, const PoolableObject& config);

    std::map<std::string, Pool, std::less<>> poolableObjects;
};

}  // namespace Korvane
