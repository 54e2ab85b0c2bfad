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
    r.Field("boxCollider", &BoxColliderGizmo::boxCollider,
            "left empty: the box collider of the same object, taken when first drawn")
        .Field("color", &BoxColliderGizmo::color, "colour of the debug overlay's solid box")
        .Field("OnSelectedOnly", &BoxColliderGizmo::OnSelectedOnly,
               "draw the box only while the object is selected in the overlay");
}

PLATFORM_REGISTER_TYPE(BoxColliderGizmo)
