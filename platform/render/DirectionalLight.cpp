/*
 * Keeps a light listed in the current RenderScene from OnEnable to OnDisable, so that Main can
 * hand out the front of that list, and exposes the light's settings by name for reflection.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderScene.h"

namespace platform {

Vector3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

DirectionalLight* DirectionalLight::Main() {
    RenderScene* s = RenderScene::Current();
    return s && !s->Lights().empty() ? s->Lights().front() : nullptr;
}

void DirectionalLight::OnEnable() {
    // Without a current scene the light stays unlisted until it is enabled again while there is
    // one.
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
}

void DirectionalLight::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
}

void DirectionalLight::Reflect(Reflector<DirectionalLight>& r) {
    r.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("ambientColor", &DirectionalLight::ambientColor)
        .Field("shadowStrength", &DirectionalLight::shadowStrength)
        .Field("shadowDistance", &DirectionalLight::shadowDistance);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::DirectionalLight)
