/*
 * Combines a graphic's own colour with its tint, and finds the rect transform and, through it, the
 * canvas; without a rect transform the canvas is null too.
 */
#include "platform/ui/UIGraphic.h"

#include "platform/core/TypeBuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Color UIGraphic::DrawColor() const {
    // Alpha is multiplied as well: 0.8 under a tint alpha of 0.5 draws at 0.4, while `color` stays
    // unchanged.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* UIGraphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

const Canvas* UIGraphic::GetCanvas() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetCanvas() : nullptr;
}

void UIGraphic::Reflect(Reflector<UIGraphic>& r) {
    r.Field("color", &UIGraphic::color,
            "colour the graphic is drawn with (multiplied by the sprite or glyph colour)")
        .Field("raycastTarget", &UIGraphic::raycastTarget,
               "whether the pointer can hit this graphic (and, through it, a button on it or above "
               "it)");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::UIGraphic)
