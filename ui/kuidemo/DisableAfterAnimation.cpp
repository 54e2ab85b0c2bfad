/*
 * Switches off its own object, or its parent as well, through methods registered by name so that
 * animation events can call them.
 */
#include "ui/kuidemo/DisableAfterAnimation.h"

#include "platform/core/TypeBuilder.h"

void DisableAfterAnimation::DisableGO() {
    Owner().SetActive(false);
}

void DisableAfterAnimation::DisableParentAndGO() {
    if (platform::SceneObject* parent = Owner().Parent()) parent->SetActive(false);
    // The object's own switch goes off too, not just the parent's.
    Owner().SetActive(false);
}

void DisableAfterAnimation::Reflect(platform::Reflector<DisableAfterAnimation>& r) {
    r.Method("DisableGO", &DisableAfterAnimation::DisableGO)
        .Method("DisableParentAndGO", &DisableAfterAnimation::DisableParentAndGO);
}

PLATFORM_REGISTER_TYPE(DisableAfterAnimation)
