/*
 * Submits the collider's box to the debug overlay on each late update, after the cheap overlay and
 * selection tests have passed.
 */
#include "util/BoxColliderGizmo.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/DebugOverlay.h"

void BoxColliderGizmo::OnLateUpdate() {
    using platform::DebugOverlay;
    if (!DebugOverlay::Enabled()) return;
    if (OnSelectedOnly && !DebugOverlay::IsSelected(Owner())) return;
    // The lookup runs only while the reference is empty, so a collider wired through the reflected
    // field takes precedence. When none is found, the search is repeated on the next late update
    // that gets this far.
    if (!boxCollider) boxCollider = GetComponent<platform::BoxCollider>();
    if (!boxCollider) return;
    // Centre and size are the collider's own local values; the object's matrix carries them into
    // the world.
    DebugOverlay::SolidBox(GetTransform().LocalToWorld(), boxCollider->center, boxCollider->size,
                           color);
}

void BoxColliderGizmo::Reflect(platform::Reflector<BoxColliderGizmo>& r) {
    r.Field("boxCollider", &BoxColliderGizmo::boxCollider)
        .Field("color", &BoxColliderGizmo::color)
        .Field("OnSelectedOnly", &BoxColliderGizmo::OnSelectedOnly);
}

PLATFORM_REGISTER_TYPE(BoxColliderGizmo)
