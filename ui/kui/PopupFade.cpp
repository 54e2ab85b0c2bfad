/*
 * Two helpers for popup screens: one restarts a black dimming fade on a panel, the other sets an
 * image's sprite from a list after a bounds check. Both accept an empty image reference and then
 * change nothing.
 */
#include "ui/kui/PopupFade.h"

#include "platform/log/Console.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITweens.h"
#include "ui/kui/KUIText.h"

namespace KUI::detail {

void FadePanel(const platform::Ref<platform::UIImage>& panel, bool fadeIn) {
    if (!panel) return;
    // The old fade is stopped before the start colour is written; left running, it would keep
    // writing its own colour over the new fade.
    platform::Tweens::Kill(panel);
    panel->color = platform::Color(0.0f, 0.0f, 0.0f, fadeIn ? 0.0f : 0.7f);
    platform::UITweens::ColorTo(*panel, platform::Color(0.0f, 0.0f, 0.0f, fadeIn ? 0.7f : 0.0f),
                                1.0f)
        .SetEase(platform::Ease::Linear);
}

void SetSprite(const platform::Ref<platform::UIImage>& image,
               const std::vector<std::string>& sprites, size_t index, const char* field,
               const std::string& screen) {
    // With two sprites, index 2 is logged and the image keeps its current sprite.
    if (index >= sprites.size()) {
        platform::Console::Error(detail::Cat(screen, ": ", field, " has no entry ", index, " (",
                                             sprites.size(), " entries)"));
        return;
    }
    if (image) image->sprite = sprites[index];
}

}  // namespace KUI::detail
