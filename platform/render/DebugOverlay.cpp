/*
 * Records debug boxes and lines in the running engine's overlay through static calls that look the
 * overlay up afresh. Switching and selecting go through Current and so may add the system, while
 * the rest use Existing and treat a missing overlay as switched off. Recorded shapes wait in two
 * vectors that DrawListBuilder reads and BeginFrame empties, so a lasting shape has to be
 * submitted again for the next frame.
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
        // Drops what was already recorded this frame, so Boxes and Lines are empty at once and not
        // only from the next frame.
        if (!on) overlay->BeginFrame();
    }
}

bool DebugOverlay::Enabled() {
    const DebugOverlay* overlay = Existing();
    return overlay && overlay->enabled_;
}

void DebugOverlay::SolidBox(const Matrix4x4& localToWorld, const Vector3& center,
                            const Vector3& size, const Color& color) {
    DebugOverlay* overlay = const_cast<DebugOverlay*>(Existing());
    if (!overlay || !overlay->enabled_) return;
    overlay->boxes_.push_back({localToWorld, center, size, color});
}

void DebugOverlay::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    DebugOverlay* overlay = const_cast<DebugOverlay*>(Existing());
    if (!overlay || !overlay->enabled_) return;
    overlay->lines_.push_back({from, to, color});
}

void DebugOverlay::WireBox(const Vector3& center, const Vector3& size, const Color& color) {
    if (!Enabled()) return;
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 (binary 101) lies at +x, -y, +z.
    auto corner = [&](int i) {
        return center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one draws an edge once: 8 corners times 3 bits
            // give 24 pairs, half of them skipped.
            if (!(i & bit)) DrawLine(corner(i), corner(i | bit), color);
        }
    }
}

const std::vector<DebugOverlay::Line>& DebugOverlay::Lines() {
    static const std::vector<Line> none;
    const DebugOverlay* overlay = Existing();
    return overlay ? overlay->lines_ : none;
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
