#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/kui/Coins.h"

namespace platform {
class TextLabel;
class UIButton;
class UIImage;
}  // namespace platform

namespace KUI {

/// The coin balance in a framed label, stored under "coins" (never below 0). Every change
/// pulses the number; hiding only plays the frame's "hide" animation, so coins keep counting.
class CoinsManager : public platform::Component {
    PLATFORM_OBJECT(CoinsManager, platform::Component)

    /// The frame; its object is shown and hidden and carries the animator ("hide").
    platform::Ref<platform::UIButton> container;
    platform::Ref<platform::TextLabel> coinsText;
    platform::Ref<platform::UIImage> containerImage;
    /// Frame sprites by Coins::COLOR_CONTAINER.
    std::vector<std::string> containerSprites;

    void SetSettings(Coins::COLOR_CONTAINER colorContainer);
    void Show();
    void Hide();
    void AddCoins(int toAdd);
    void RemoveCoins(int toRemove);

    int Balance() const { return coins; }

    static constexpr const char* kKey = "coins";

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AnimateTXT();
    void Changed();

    int coins = 0;
};

}  // namespace KUI
