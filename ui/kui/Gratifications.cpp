/*
 * Creates the praise screen unless its colour is NONE, then passes on the picture set and whether
 * particles accompany each message.
 */
#include "ui/kui/Gratifications.h"

#include "ui/kui/GratificationsManger.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

Gratifications::Gratifications(COLOR_GRATIFICATIONS color, PARTICLES_GRATIFICATIONS particles,
                               platform::Transform& parent) {
    if (color == COLOR_GRATIFICATIONS::NONE) return;
    if (auto* screen = detail::InstantiateScreen<GratificationsManger>(
            "KUI/Gratifications/Gratifications", parent))
        screen->SetSettings(color, particles);
}

}  // namespace KUI
