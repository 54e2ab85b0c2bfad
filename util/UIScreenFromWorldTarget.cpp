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
    r.Field("target", &UIScreenFromWorldTarget::target)
        .Field("worldOffset", &UIScreenFromWorldTarget::worldOffset)
        .Field("screenOffset", &UIScreenFromWorldTarget::screenOffset)
        .Field("rect", &UIScreenFromWorldTarget::rect)
        .Field("canvas", &UIScreenFromWorldTarget::canvas);
}

PLATFORM_REGISTER_TYPE(UIScreenFromWorldTarget)
