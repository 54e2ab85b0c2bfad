#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/UIGraphic.h"

namespace platform {

class ParticleEffect;

/// Draws the ParticleEffect on the same object inside its canvas, in the canvas's draw
/// order (so a popup drawn later covers the sparks). A Local effect's positions and sizes
/// are canvas units around the element's pivot; a World effect's are the canvas's world
/// space (screen pixels for an overlay canvas). While this is on, the 3D pass skips the
/// effect. Not a raycast target unless the data says so.
class UIParticles final : public UIGraphic {
    PLATFORM_OBJECT(UIParticles, UIGraphic)

    /// Atlas sprite each particle is drawn with (round "dot" by default).
    std::string sprite = "dot";

    /// The effect drawn: the one on the same object, found when this turns on.
    ParticleEffect* Effect() const;

    UIParticles();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<ParticleEffect> effect_;
};

}  // namespace platform
