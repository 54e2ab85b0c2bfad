#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

/// Keeps a UI element over a point of the world: after every frame's updates it places its
/// rect on the target's screen position, measured from the screen centre in canvas units (so
/// the element must be anchored at the centre of a canvas covering the screen).
class UIScreenFromWorldTarget : public platform::Component {
    PLATFORM_OBJECT(UIScreenFromWorldTarget, platform::Component)

    /// The world object to follow; none leaves the element where it is.
    platform::Ref<platform::Transform> target;
    /// Added to the target's world position before projecting.
    platform::Vector3 worldOffset;
    /// Added to the result in canvas units; z is not used.
    platform::Vector3 screenOffset;
    /// Set on the first frame to this object's own rect.
    platform::Ref<platform::RectTransform> rect;
    /// Set on the first frame to the nearest canvas on this object or above it.
    platform::Ref<platform::Canvas> canvas;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    platform::Ref<platform::Camera> cam;
};
