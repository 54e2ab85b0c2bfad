#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace platform {

class Material;

/// Tween shortcuts for materials. The material is the tween's target: killing its tweens
/// goes through Tweens::Kill(material), and the tween ends silently once the material is
/// destroyed (a renderer's own instance dies with its renderer).
class MaterialTweens {
public:
    /// The main colour "_Color" to `color` over `duration` seconds.
    static Tween ColorTo(Material& material, const Color& color, float duration);
    /// A named colour property to `color`; `property` must outlive the tween (a literal).
    static Tween ColorTo(Material& material, const char* property, const Color& color,
                         float duration);
    /// The alpha of "_Color" to `alpha`, keeping r, g, b.
    static Tween FadeTo(Material& material, float alpha, float duration);
    /// The alpha of a named colour property; `property` must outlive the tween (a literal).
    static Tween FadeTo(Material& material, const char* property, float alpha, float duration);
};

}  // namespace platform
