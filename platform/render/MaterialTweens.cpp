/*
 * Builds tweens whose getter and setter go through Material's own accessors, so each step bumps
 * the material's version and its batch key follows the animation.
 */
#include "platform/render/MaterialTweens.h"

#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"

namespace platform {

Tween MaterialTweens::ColorTo(Material& material, const Color& color, float duration) {
    return ColorTo(material, "_Color", color, duration);
}

Tween MaterialTweens::ColorTo(Material& material, const char* property, const Color& color,
                              float duration) {
    // The lambdas hold a bare pointer; the Ref passed as target is what ties the tween to the
    // material's lifetime.
    Material* m = &material;
    return Tweens::To(
        Ref<Object>(m), [m, property] { return m->GetColor(property); },
        [m, property](const Color& c) { m->SetColor(property, c); }, color, duration);
}

Tween MaterialTweens::FadeTo(Material& material, float alpha, float duration) {
    return FadeTo(material, "_Color", alpha, duration);
}

Tween MaterialTweens::FadeTo(Material& material, const char* property, float alpha,
                             float duration) {
    Material* m = &material;
    return Tweens::To(
        Ref<Object>(m), [m, property] { return m->GetColor(property).a; },
        [m, property](float a) {
            // Rereads the colour at each step, so changes made to r, g and b during the fade are
            // kept.
            Color c = m->GetColor(property);
            c.a = a;
            m->SetColor(property, c);
        },
        alpha, duration);
}

}  // namespace platform
