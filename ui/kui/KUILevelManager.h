#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "ui/kui/KUILevel.h"

namespace platform {
class TextLabel;
}

namespace KUI {

/// The level number label. Keeps its own counter under "KUILevel" (default 1), independent
/// of the level index the progress save keeps; fades in on Show and out on Hide.
class KUILevelManager : public platform::Component {
    PLATFORM_OBJECT(KUILevelManager, platform::Component)

    /// Text colours for WHITE .. PURPLE, at the colour's value - 1.
    std::vector<platform::Color> colorsText;
    platform::Ref<platform::TextLabel> textLevel;
    /// Seconds of the fade in and out.
    float speedAnimation = 0.5f;

    /// The label takes colorsText[colorLevel - 1] at alpha 0, invisible until shown.
    void SetSettings(KUILevel::COLOR_LEVEL colorLevel);
    void Show();
    void Hide();
    /// One more, stored; the label keeps showing the old number until the next Show.
    void UpdateLevel();
    /// Back to 1, stored and written at once (alpha untouched).
    void Reset();

    int CurrentLevel() const { return currentLevel; }

    static constexpr const char* kKey = "KUILevel";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateTextUI();

    int currentLevel = 1;
    // Whether currentLevel came from the store in this run; an upgrade before any Show must
    // build on the stored number, not on the default.
    bool loaded_ = false;
};

}  // namespace KUI
