#pragma once

#include <cstdint>
#include <vector>

#include "game/objects/ItemData.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// Scatters copies of its items at random inside a box around its object, replacing whatever
/// it (or anyone) put under it before. Run on demand: Generate from a wired event or a tool.
class CoolRandomPlacer : public platform::Component {
    PLATFORM_OBJECT(CoolRandomPlacer, platform::Component)

    /// Box size along the world axes.
    platform::Vector3 area{10.0f, 0.0f, 10.0f};
    /// True: the box is centred on the placer; false: it extends from it along +x, +y, +z.
    bool centerInOrigin = true;
    /// Copies per generation (0 to 1000).
    int32_t totItems = 10;
    /// The item kinds drawn from.
    std::vector<ItemData> items;

    /// Destroys every child at once, then places `totItems` new copies.
    void Generate();

private:
    platform::Vector3 RandomPositionInRectangle() const;
    float RandomAngle(const ItemData& item) const;
    platform::Vector3 RandomScale(const ItemData& item) const;
};

}  // namespace Korvane
