/*
 * Static access to the debug overlay of the running engine, holding the on/off switch, the frame's
 * boxes and the selected object. Enabled(bool) and Select go through Current, the other functions
 * through Existing, and without an engine they do nothing or return an empty result.
 */
#include "platform/render/DebugOverlay.h"

#include "platform/runtime/Engine.h"

namespace platform {

DebugOverlay* DebugOverlay::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<DebugOverlay>() : nullptr;
}

// Readers never add the system: an engine nobody switched the overlay on for has none.
const DebugOverlay* DebugOverlay::Existing() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<DebugOverlay>() : nullptr;
}

void DebugOverlay::Enabled(bool on) {
    if (DebugOverlay* overlay = Current()) {
        overlay->enabled_ = on;
        // Boxes already recorded this frame go at once, so Boxes() is empty as soon as the overlay
        // is off.
        if (!on) overlay->boxes_.clear();
    }
}

bool DebugOverlay::Enabled() {
    const DebugOverlay* overlay = Existing();
    return overlay && overlay->enabled_;
}

void DebugOverlay::SolidBox(const Matrix4x4& localToWorld, const Vector3& center,
                            const Vector3& size, const Color& color) {
    // The const is cast away so that submitting can use the lookup that never adds the system.
    DebugOverlay* overlay = const_cast<DebugOverlay*>(Existing());
    if (!overlay || !overlay->enabled_) return;
    overlay->boxes_.push_back({localToWorld, center, size, color});
}

const std::vector<DebugOverlay::Box>& DebugOverlay::Boxes() {
    static const std::vector<Box> none;
    const DebugOverlay* overlay = Existing();
    return overlay ? overlay->boxes_ : none;
}

void DebugOverlay::Select(SceneObject* object) {
    if (DebugOverlay* overlay = Current()) overlay->selected_ = object;
}

bool DebugOverlay::IsSelected(const SceneObject& object) {
    const DebugOverlay* overlay = Existing();
    return overlay && overlay->selected_.Get() == &object;
}

}  // namespace platform
