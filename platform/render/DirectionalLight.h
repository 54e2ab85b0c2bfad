#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Sunlight along its object's forward axis, plus the ambient light of the scene. The first
/// enabled light is the one used.
class DirectionalLight final : public Component {
    PLATFORM_OBJECT(DirectionalLight, Component)

    /// Colour of the light.
    Color color = Color(1.0f, 0.96f, 0.9f, 1.0f);
    /// Multiplier of `color` (0..8).
    float intensity = 1.0f;
    /// Light reaching every surface from all around.
    Color ambientColor = Color(0.45f, 0.5f, 0.6f, 1.0f);
    /// Darkness of blob shadows under characters, 0 (none) to 1 (black).
    float shadowStrength = 0.55f;
    /// Meshes (not characters) cast real shadows up to this far from the camera (world
    /// units); 0 turns the shadow map off.
    float shadowDistance = 40.0f;

    /// Unit direction the light travels in (world space).
    Vector3 Direction() const;
    /// The scene's light: the first enabled one, or null.
    static DirectionalLight* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
