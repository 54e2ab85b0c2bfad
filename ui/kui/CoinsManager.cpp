/*
 * Keeps a coin balance in memory, shows it in a label and saves it on every change. The balance is
 * read from the store on creation; after that the hub's actions drive it while the component is
 * enabled. Adding and removing end in one shared step that pulses the label, rewrites its text and
 * saves, so the three stay together. Showing refreshes the text before the frame is activated.
 */
#include "ui/kui/CoinsManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/storage/Store.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"
#include "ui/kui/StoredCounter.h"

namespace KUI {

void CoinsManager::OnCreate() {
    // Read as soon as the counter exists: the lobby may show it in the step that creates it.
    coins = detail::ReadAtLeast(kKey, 0, 0, "CoinsManager");
}

void CoinsManager::OnEnable() {
    KUIActions::ShowCoinsLabelAction.Subscribe(this, &CoinsManager::Show);
    KUIActions::HideCoinsLabelAction.Subscribe(this, &CoinsManager::Hide);
    KUIActions::AddCoinsAction.Subscribe(this, &CoinsManager::AddCoins);
    KUIActions::RemoveCoinsAction.Subscribe(this, &CoinsManager::RemoveCoins);
}

void CoinsManager::OnDisable() {
    KUIActions::ShowCoinsLabelAction.Unsubscribe(this, &CoinsManager::Show);
    KUIActions::HideCoinsLabelAction.Unsubscribe(this, &CoinsManager::Hide);
    KUIActions::AddCoinsAction.Unsubscribe(this, &CoinsManager::AddCoins);
    KUIActions::RemoveCoinsAction.Unsubscribe(this, &CoinsManager::RemoveCoins);
}

void CoinsManager::SetSettings(Coins::COLOR_CONTAINER colorContainer) {
    const auto index = static_cast<size_t>(colorContainer);
    // A negative value becomes huge in the cast to size_t, so this one test covers both ends: with
    // 3 sprites only 0, 1 and 2 pass. A refused value leaves the current sprite in place.
    if (index >= containerSprites.size()) {
        platform::Console::Error(detail::Cat("CoinsManager on '", Owner().Name(),
                                             "': no frame sprite ", index, " (",
                                             containerSprites.size(), " sprites)"));
        return;
    }
    if (containerImage) containerImage->sprite = containerSprites[index];
}

void CoinsManager::Show() {
    if (coinsText) coinsText->text = std::to_string(coins);
    if (container) container->Owner().SetActive(true);
}

void CoinsManager::Hide() {
    if (!container) return;
    if (auto* animator = container->Owner().GetComponent<platform::Animator>())
        animator->SetTrigger("hide");
}

// The balance is never below 0, whatever the sign of the change, and stops at INT_MAX.
void CoinsManager::AddCoins(int toAdd) {
    coins = detail::AddWithin(coins, toAdd, 0, kKey, "CoinsManager");
    Changed();
}

void CoinsManager::RemoveCoins(int toRemove) {
    // Widened before the sign flips, since negating INT_MIN as an int overflows. Removing 50 from
    // 30 coins stops at 0, and a negative amount adds coins.
    coins = detail::AddWithin(coins, -static_cast<long long>(toRemove), 0, kKey, "CoinsManager");
    Changed();
}

void CoinsManager::Changed() {
    AnimateTXT();
    if (coinsText) coinsText->text = std::to_string(coins);
    platform::Store::SetInt(kKey, coins);
}

void CoinsManager::AnimateTXT() {
    if (!coinsText) return;
    platform::Transform& t = coinsText->GetTransform();
    platform::Tweens::Kill(&t);
    // A pulse killed midway can leave the label at, say, 1.05, and the next one would start and
    // end there without this reset. Yoyo legs alternate, so an even number of them finishes back
    // at 1.
    t.LocalScale({1.0f, 1.0f, 1.0f});
    platform::Tweens::Scale(t, {1.1f, 1.1f, 1.0f}, 0.1f).SetLoops(4, platform::LoopType::Yoyo);
}

// The balance itself is not registered: it is run-time state that comes from the store.
void CoinsManager::Reflect(platform::Reflector<CoinsManager>& r) {
    r.Field("container", &CoinsManager::container,
            "the frame; its object is shown and hidden and carries the animator (\"hide\")")
        .Field("coinsText", &CoinsManager::coinsText, "label showing the coin balance")
        .Field("containerImage", &CoinsManager::containerImage,
               "the frame's image, whose sprite follows the colour")
        .Field("containerSprites", &CoinsManager::containerSprites,
               "frame sprites by Coins::COLOR_CONTAINER")
        .Method("SetSettings", &CoinsManager::SetSettings)
        .Method("Show", &CoinsManager::Show)
        .Method("Hide", &CoinsManager::Hide)
        .Method("AddCoins", &CoinsManager::AddCoins)
        .Method("RemoveCoins", &CoinsManager::RemoveCoins);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::CoinsManager)
