/*
 * Copies one graphic's alpha, multiplied by a factor, onto the other graphics of the owning
 * object, at start and again in each late update.
 */
#include "ui/kui/FollowAlpha.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UIGraphic.h"

namespace KUI {

void FollowAlpha::Apply() {
    const platform::UIGraphic* from = source.Get();
    if (!from) return;
    const float a = from->Alpha() * scale;
    for (size_t i = 0; i < Owner().ComponentCount(); ++i) {
        auto* g = dynamic_cast<platform::UIGraphic*>(&Owner().ComponentAt(i));
        // The source may sit on this same object; writing to it would compound the factor, at 0.5
        // turning 1 into 0.5, then 0.25.
        if (g && g != from) g->Alpha(a);
    }
}

void FollowAlpha::Reflect(platform::Reflector<FollowAlpha>& r) {
    r.Field("source", &FollowAlpha::source, "graphic whose alpha this object's graphics follow")
        .Field("scale", &FollowAlpha::scale, "the followers' alpha at a fully opaque source");
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::FollowAlpha)
