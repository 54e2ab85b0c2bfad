#include "util/SimpleGizmo.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/DebugOverlay.h"

void SimpleGizmo::OnLateUpdate() {
    using platform::DebugOverlay;
    if (!DebugOverlay::Enabled()) return;
    DebugOverlay::SolidBox(GetTransform().LocalToWorld(), platform::Vector3::Zero(), size, color);
}

void SimpleGizmo::Reflect(platform::Reflector<SimpleGizmo>& r) {
    r.Field("color", &SimpleGizmo::color, "colour of the debug overlay's solid box")
        .Field("size", &SimpleGizmo::size, "size of the box drawn at the object, in its local axes",
               "world units");
}

PLATFORM_REGISTER_TYPE(SimpleGizmo)
