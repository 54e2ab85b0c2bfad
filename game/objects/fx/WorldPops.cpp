/*
 * Animates short words over world points with a fixed set of reusable labels. Show picks a label
 * and starts its entry in pops_, OnLateUpdate ages the live entries, and Place turns age into
 * position, scale and alpha. Entry i of pops_ always belongs to label i, so the two lists must
 * keep the same order.
 */
#include "game/objects/fx/WorldPops.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Korvane {

void WorldPops::Show(const std::string& text, const platform::Vector3& world,
                     const platform::Color& color, int key) {
    // Follows the label list's current length; added entries start out not live.
    pops_.resize(labels.size());
    // A slot equal to the size means none found yet, which the searches below test for.
    size_t slot = pops_.size();
    // The running word of this key, else a free label, else the oldest one.
    for (size_t i = 0; i < pops_.size() && key != 0; ++i)
        if (pops_[i].live && pops_[i].key == key) slot = i;
    for (size_t i = 0; i < pops_.size() && slot == pops_.size(); ++i)
        if (!pops_[i].live && labels[i]) slot = i;
    if (slot == pops_.size()) {
        for (size_t i = 0; i < pops_.size(); ++i)
            if (labels[i] && (slot == pops_.size() || pops_[i].age > pops_[slot].age)) slot = i;
    }
    // No label can be used, so the word is dropped.
    if (slot == pops_.size()) return;
    platform::TextLabel& label = *labels[slot];
    label.text = text;
    label.color = color;
    // Age returns to 0, so a word replaced by key starts its animation afresh.
    pops_[slot] = {world, 0.0f, key, true};
    // Places the word at once instead of leaving the label stale until the next late update.
    Place(slot);
}

int WorldPops::Showing() const {
    return int(std::count_if(pops_.begin(), pops_.end(), [](const Pop& p) { return p.live; }));
}

void WorldPops::OnLateUpdate() {
    const float dt = platform::Time::DeltaTime();
    for (size_t i = 0; i < pops_.size() && i < labels.size(); ++i) {
        if (!pops_[i].live) continue;
        pops_[i].age += dt;
        // Cleared before Place, which then hides the label in the same pass.
        if (pops_[i].age >= seconds) pops_[i].live = false;
        Place(i);
    }
}

void WorldPops::Place(size_t i) {
    platform::TextLabel* label = labels[i].Get();
    if (!label) return;
    Pop& p = pops_[i];
    const platform::Camera* camera = platform::Camera::Main();
    const platform::RectTransform* box = area.Get();
    bool shown = p.live && camera && box;
    if (shown) {
        // A duration of 0 or less counts as finished, which avoids the division.
        const float t = seconds > 0.0f ? std::clamp(p.age / seconds, 0.0f, 1.0f) : 1.0f;
        // Up quickly, then drifting; a pop in size at the start, a fade over the last third.
        const float up = 1.0f - (1.0f - t) * (1.0f - t);
        const platform::Vector3 s =
            camera->WorldToScreenPoint(p.at + platform::Vector3(0, rise * up, 0));
        platform::Vector2 local;
        // A point behind the camera has a depth of 0 or less and would project to a misleading
        // place.
        shown = s.z > 0.0f && platform::RectTransform::ScreenPointToLocalPointInRectangle(
                                  *box, {s.x, s.y}, nullptr, local);
        if (shown) {
            if (auto* rect = label->GetComponent<platform::RectTransform>())
                rect->anchoredPosition = local;
            // Scale grows from 0.6 to 1.2 by t = 0.12, then settles to 1.0 by t = 0.22.
            const float pop = t < 0.12f ? 0.6f + 0.6f * t / 0.12f
                                        : 1.2f - 0.2f * std::min((t - 0.12f) / 0.1f, 1.0f);
            label->GetTransform().LocalScale({pop, pop, 1.0f});
            // Opaque until t = 2/3, then fading: t = 0.9 gives 0.3. This overwrites the alpha
            // passed to Show.
            label->color.a = std::clamp((1.0f - t) * 3.0f, 0.0f, 1.0f);
        }
    }
    // Touches the active state only when it changes.
    if (label->Owner().ActiveSelf() != shown) label->Owner().SetActive(shown);
}

void WorldPops::Reflect(platform::Reflector<WorldPops>& r) {
    r.Field("area", &WorldPops::area, "the full-screen element the labels are placed in")
        .Field("labels", &WorldPops::labels, "labels to reuse, hidden while not showing")
        .Field("seconds", &WorldPops::seconds, "how long a word shows", "seconds")
        .Field("rise", &WorldPops::rise, "how far a word rises while it shows", "world units");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::WorldPops)
