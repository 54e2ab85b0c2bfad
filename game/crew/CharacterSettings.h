#pragma once

#include "platform/core/Asset.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// Follower values kept as a settings asset. Nothing reads it at run time: followers use
/// their own fields and fixed constants.
class CharacterSettings : public platform::Asset {
    PLATFORM_OBJECT(CharacterSettings, platform::Asset)

    float maxMovement = 1.75f;
    platform::Vector3 offset;
    bool moving = false;
    bool canMoveInput = false;
    float pos = 0.0f;
    float spreadCenter = 1.5f;
    float spreadSideway = 0.5f;
};

}  // namespace Korvane
