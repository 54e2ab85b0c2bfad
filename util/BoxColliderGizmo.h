#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"

/// Shows its object's box collider as a solid box in the debug overlay (nothing while the
/// overlay is off); with OnSelectedOnly, only while the overlay has its object selected.
class BoxColliderGizmo : public platform::Component {
    PLATFORM_OBJECT(BoxColliderGizmo, platform::Component)

    platform::Color color = platform::Color::White();
    bool OnSelectedOnly = false;

protected:
    void OnLateUpdate() override;

private:
    /// Left empty: the box collider of the same object, taken when first drawn.
    platform::Ref<platform::BoxCollider> boxCollider;
};
