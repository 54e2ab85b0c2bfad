/*
 * Builds tweens that animate the colour, alpha or fill of images and labels. Each one pairs a
 * getter with a setter on the element, and the public overloads for colour and fade share two
 * helpers working on the common base class.
 */
#include "platform/ui/UITweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

// Graphics share colour and alpha, so both element kinds use the same accessors.
Tween GraphicColor(UIGraphic& graphic, const Color& color, float duration) {
    // The lambdas copy this pointer because they run after the call has returned. The setter
    // writes alpha too, so a fade on the same graphic at the same time would compete with it.
    UIGraphic* g = &graphic;
    return Tweens::To(
        g, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, color, duration);
}

Tween GraphicFade(UIGraphic& graphic, float alpha, float duration) {
    UIGraphic* g = &graphic;
    return Tweens::To(
        g, [g] { return g->Alpha(); }, [g](float a) { g->Alpha(a); }, alpha, duration);
}

}  // namespace

Tween UITweens::ColorTo(UIImage& image, const Color& color, float duration) {
    return GraphicColor(image, color, duration);
}

Tween UITweens::FadeTo(UIImage& image, float alpha, float duration) {
    return GraphicFade(image, alpha, duration);
}

Tween UITweens::FillAmountTo(UIImage& image, float amount, float duration) {
    UIImage* i = &image;
    // The setter clamps each step: going from 0 to 1.5, the image is already full when the value
    // reaches 1.
    return Tweens::To(
        i, [i] { return i->FillAmount(); }, [i](float v) { i->FillAmount(v); }, amount, duration);
}

Tween UITweens::ColorTo(TextLabel& label, const Color& color, float duration) {
    return GraphicColor(label, color, duration);
}

Tween UITweens::FadeTo(TextLabel& label, float alpha, float duration) {
    return GraphicFade(label, alpha, duration);
}

}  // namespace platform
