/*
 * Keeps a light in the current RenderScene while it is enabled and takes the front of that scene's
 * list as the light in use. The direction follows the object's transform, while colours and
 * strengths are plain fields that DrawListBuilder reads when it builds a frame.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderScene.h"

namespace platform {

Vector3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

// Gives null both without a current scene and with an empty list; the emptiness test has to come
// first because front() needs at least one element.
DirectionalLight* DirectionalLight::Main() {
    RenderScene* s = RenderScene::Current();
    return s && !s->Lights().empty() ? s->Lights().front() : nullptr;
}

void DirectionalLight::OnEnable() {
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
}

void DirectionalLight::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
}

void DirectionalLight::Reflect(Reflector<DirectionalLight>& r) {
    r.Field("color", &DirectionalLight::color, "colour of the light")
        .Field("intensity", &DirectionalLight::intensity, "multiplier of `color` (0..8)")
        .Field("ambientColor", &DirectionalLight::ambientColor,
               "light reaching every surface from all around")
        .Field("shadowStrength", &DirectionalLight::shadowStrength,
               "darkness of blob shadows under characters, 0 (none) to 1 (black)")
        .Field("shadowDistance", &DirectionalLight::shadowDistance,
               "meshes (not characters) cast real shadows up to this far from the camera (world "
               "units); 0 turns the shadow map off",
               "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::DirectionalLight)
