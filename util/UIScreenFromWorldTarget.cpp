#include "util/UIScreenFromWorldTarget.h"

#include "platform/core/TypeBuilder.h"

void UIScreenFromWorldTarget::OnStart() {
    cam = platform::Camera::Main();
    rect = GetComponent<platform::RectTransform>();
    canvas = Owner().GetComponentInParent<platform::Canvas>();
}

void UIScreenFromWorldTarget::OnLateUpdate() {
    if (!target || !cam || !rect || !canvas) return;
    // Where the target and the camera are drawn, so the UI stays on the target between steps.
    const platform::Vector3 screen =
        cam->DrawnWorldToScreenPoint(target->DrawnPosition() + worldOffset);
    const float scale = canvas->ScaleFactor();
    rect->AnchoredPosition(
        platform::Vector2((screen.x - 0.5f * float(cam->PixelWidth())) / scale + screenOffset.x,
                          (screen.y - 0.5f * float(cam->PixelHeight())) / scale + screenOffset.y));
}

void UIScreenFromWorldTarget::Reflect(platform::Reflector<UIScreenFromWorldTarget>& r) {
    r.Field("target", &UIScreenFromWorldTarget::target,
            "the world object to follow; none leaves the element where it is")
        .Field("worldOffset", &UIScreenFromWorldTarget::worldOffset,
               "added to the target's world position before projecting", "world units")
        .Field("screenOffset", &UIScreenFromWorldTarget::screenOffset,
               "added to the result in canvas units; z is not used", "canvas units")
        .Field("rect", &UIScreenFromWorldTarget::rect,
               "set on the first frame to this object's own rect")
        .Field("canvas", &UIScreenFromWorldTarget::canvas,
               "set on the first frame to the nearest canvas on this object or above it");
}

PLATFORM_REGISTER_TYPE(UIScreenFromWorldTarget)
