#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class UIImage;
}

namespace KUI::detail {

/// The dimming panel of the result popups: from black at 0 (in) or 0.7 (out) to the other
/// over 1 s, linear, replacing any fade under way.
void FadePanel(const platform::Ref<platform::UIImage>& panel, bool fadeIn);

/// Sets `image` to `sprites[index]`; a short array is reported with the screen's name.
void SetSprite(const platform::Ref<platform::UIImage>& image,
               const std::vector<std::string>& sprites, size_t index, const char* field,
               const std::string& screen);

}  // namespace KUI::detail
