/*
 * Switches the depth texture on for the camera beside this component; an object without a camera
 * is left alone, and no fields are reflected.
 */
#include "game/camera/CameraDepthBehaviour.h"

#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"

namespace Korvane {

void CameraDepthBehaviour::OnCreate() {
    if (auto* camera = Owner().GetComponent<platform::Camera>())
        camera->depthTextureMode = platform::Camera::DepthTextureMode::DEPTH;
}

void CameraDepthBehaviour::Reflect(platform::Reflector<CameraDepthBehaviour>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CameraDepthBehaviour)
