#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class RectTransform;
class TextLabel;
}  // namespace platform

namespace Korvane {

/// Short words that pop up over a place in the level ("+3" at the gate, "-1" at a hit) and
/// rise and fade: labels of an overlay canvas kept over their world point through the main
/// camera. Found by the level objects that show them; a level without one shows nothing.
class WorldPops : public platform::Component {
    PLATFORM_OBJECT(WorldPops, platform::Component)

    /// The full-screen element the labels are placed in.
    platform::Ref<platform::RectTransform> area;
    /// Labels to reuse (children of `area`), hidden while not showing.
    std::vector<platform::Ref<platform::TextLabel>> labels;
    /// How long a word shows, seconds, and how far it rises meanwhile, world units.
    float seconds = 0.9f;
    float rise = 1.2f;

    /// Shows `text` over `world` in `color`. A `key` other than 0 names a running word: a new
    /// one with the same key replaces it (the gate's count) instead of taking another label.
    void Show(const std::string& text, const platform::Vector3& world, const platform::Color& color,
              int key = 0);
    /// Words showing now.
    int Showing() const;

protected:
    void OnLateUpdate() override;

private:
    struct Pop {
        platform::Vector3 at;
        float age = 0.0f;
        int key = 0;
        bool live = false;
    };
    void Place(size_t i);

    std::vector<Pop> pops_;
};

}  // namespace Korvane
