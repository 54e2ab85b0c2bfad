#pragma once

#include <cstdint>

#include "game/objects/tint/ColorSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Korvane {

/// A pool on the track: tints every follower that enters it with a colour of `settings`
/// (a fixed entry, or a random one other than entry 0), or washes the tint off (`isWater`).
class WaterComponent : public platform::Component {
    PLATFORM_OBJECT(WaterComponent, platform::Component)

    platform::Ref<ColorSettings> settings;
    /// Its integer value becomes the pool's layer number (not the layer selected in it).
    int32_t mask = 0;
    /// Fresh water: washes tints off.
    bool isWater = false;
    /// Every follower gets entry `indexColor`, and the pool shows it.
    bool forceColor = false;
    int32_t indexColor = 0;

protected:
    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    /// Entry `index` of the settings, or null when the data has none there.
    const platform::Color* Entry(int32_t index) const;
};

}  // namespace Korvane
