#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace KUI {

/// Beside the coins counter: when coins are credited (`AddCoinsAction`) while the level
/// complete screen shows its reward, a handful of coin pictures fly from the reward's coin
/// to `to`, one after another, so the reward is seen to land. Only a look: the balance
/// changes at once, as the counter says. Living on the counter, it listens only where a
/// counter exists. Its coins are made once and reused, and moved by its own frame update.
class CoinsFlight : public platform::Component {
    PLATFORM_OBJECT(CoinsFlight, platform::Component)

    /// Where the coins land (the counter's coin).
    platform::Ref<platform::RectTransform> to;
    /// Path of the take-off coin below the complete screen's reward object.
    std::string fromPath = "Coin";
    /// Picture of a flying coin.
    std::string sprite = "icon_coin";
    /// Coins in one flight (fewer when fewer are credited), at most 30.
    int32_t count = 8;
    /// Seconds each coin flies, and between two take-offs.
    float flightSeconds = 0.6f;
    float spacingSeconds = 0.07f;
    /// Side of a coin, canvas units.
    float size = 100.0f;

    /// Coins in the air now.
    size_t InFlight() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Launch(int credited);
    void Place(float elapsed);

    std::vector<platform::Ref<platform::RectTransform>> coins_;
    platform::Ref<platform::RectTransform> layer_;
    platform::Vector2 from_, to_;
    int flying_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace KUI
