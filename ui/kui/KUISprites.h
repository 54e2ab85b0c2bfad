#pragma once

#include <span>

#include "platform/render/SpriteTable.h"

namespace KUI {

/// The kit's own UI sprites (the tutorial hand, icons, emoticons, praise words), registered
/// with the engine's SpriteTable at start-up; add new ones to the table in KUISprites.cpp.
std::span<const platform::SpriteDef> KUISprites();

}  // namespace KUI
