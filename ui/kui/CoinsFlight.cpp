/*
 * Flies a row of coin images from the level complete screen's reward to the coins counter.
 * OnCreate builds a pool of inactive images, and Launch, subscribed while the component is
 * enabled, fixes both end points and how many coins fly. OnUpdate then advances the clock. Launch,
 * OnUpdate and OnDisable all go through Place, which derives each coin's position and visibility
 * from the elapsed time alone; flying_ is zero when no flight is running.
 */
#include "ui/kui/CoinsFlight.h"

#include <algorithm>

#include "platform/anim/ObjectPath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/LevelCompleteManager.h"

namespace KUI {
namespace {

using platform::RectTransform;
using platform::Vector2;

// Screen space is the common ground between the reward's canvas and the counter's; Launch converts
// the result into the flight area's local coordinates.
Vector2 ScreenCentre(const RectTransform& r) {
    const platform::Rect s = r.ScreenRect();
    return {s.x + s.width * 0.5f, s.y + s.height * 0.5f};
}

}  // namespace

void CoinsFlight::OnCreate() {
    // On the counter's canvas, which draws over the end screens: under the complete screen
    // the coins would shrink with its animations.
    platform::Engine& engine = platform::Engine::Current();
    platform::SceneObject& area = engine.CreateObject("CoinsFlight", &Owner());
    auto& full = area.AddComponent<RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta stretch the area over its whole parent.
    full.anchorMin = {0.0f, 0.0f};
    full.anchorMax = {1.0f, 1.0f};
    full.sizeDelta = {0.0f, 0.0f};
    layer_ = &full;
    // A negative count gives an empty pool, which makes Launch return early; 50 would give 30
    // coins.
    const int n = std::clamp(count, 0, 30);
    for (int i = 0; i < n; ++i) {
        platform::SceneObject& o = engine.CreateObject("FlyingCoin", &area);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {size, size};
        auto& image = o.AddComponent<platform::UIImage>();
        image.sprite = sprite;
        image.preserveAspect = true;
        // Keeps a passing coin from catching clicks meant for the controls beneath it.
        image.raycastTarget = false;
        o.SetActive(false);
        coins_.emplace_back(&rect);
    }
}

void CoinsFlight::OnEnable() {
    KUIActions::AddCoinsAction.Subscribe(this, &CoinsFlight::Launch);
}

void CoinsFlight::OnDisable() {
    KUIActions::AddCoinsAction.Unsubscribe(this, &CoinsFlight::Launch);
    // Must be zero before Place runs, so that it hides the whole pool and no flight resumes on the
    // next enable.
    flying_ = 0;
    Place(0.0f);
}

void CoinsFlight::OnUpdate() {
    if (flying_ == 0) return;
    // The last coin takes off after all the gaps: with 8 coins and the default times, 0.6 + 0.07 *
    // 7 = 1.09 seconds.
    const float total = flightSeconds + spacingSeconds * float(flying_ - 1);
    const float t = elapsed_ + platform::Time::DeltaTime();
    // Cleared before Place, so this last call hides the remaining coins. The negated test also
    // ends the flight if t is not a number.
    if (!(t < total)) flying_ = 0;
    Place(t);
}

// Coins still waiting for their turn are already active, so they count too.
size_t CoinsFlight::InFlight() const {
    return size_t(std::count_if(coins_.begin(), coins_.end(),
                                [](const auto& c) { return c && c->Owner().ActiveSelf(); }));
}

// Does nothing unless both the reward and the landing point are visible. End points are read once,
// so later layout changes do not bend a running flight, and a new credit during a flight restarts
// it from the beginning.
void CoinsFlight::Launch(int credited) {
    const RectTransform* end = to.Get();
    if (credited <= 0 || coins_.empty() || !end || !end->Owner().ActiveInHierarchy()) return;
    const LevelCompleteManager* screen =
        platform::Engine::Current().FindFirst<LevelCompleteManager>();
    platform::SceneObject* reward = screen ? screen->reward.Get() : nullptr;
    if (!reward || !reward->ActiveInHierarchy()) return;
    platform::SceneObject* coin =
        fromPath.empty() ? reward : platform::FindByPath(*reward, fromPath);
    const RectTransform* start = coin ? coin->GetComponent<RectTransform>() : nullptr;
    const RectTransform* parent = layer_.Get();
    if (!start || !parent) return;
    // Placed from the area's pivot, its centre.
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*parent, ScreenCentre(*start), nullptr,
                                                           from_) ||
        !RectTransform::ScreenPointToLocalPointInRectangle(*parent, ScreenCentre(*end), nullptr,
                                                           to_))
        return;
    // Crediting 3 with a pool of 8 sends 3 coins; crediting 500 sends 8.
    flying_ = std::min(int(coins_.size()), credited);
    Place(0.0f);
}

void CoinsFlight::Place(float elapsed) {
    elapsed_ = elapsed;
    for (size_t i = 0; i < coins_.size(); ++i) {
        RectTransform* r = coins_[i].Get();
        if (!r) continue;
        // Each waits its turn on the take-off coin, then eases in and out to the counter.
        const float t =
            flightSeconds > 0.0f
                ? std::clamp((elapsed - float(i) * spacingSeconds) / flightSeconds, 0.0f, 1.0f)
                : 1.0f;
        // A landed coin has t = 1 and is hidden. A flightSeconds of zero or less gives t = 1 at
        // once, which avoids the division and shows no coin.
        const bool flying = int(i) < flying_ && t < 1.0f;
        // Smoothstep easing. With default times, coin 2 at 0.29 seconds has t = (0.29 - 0.14) /
        // 0.6 = 0.25 and has covered about 0.16 of the way.
        if (flying) r->anchoredPosition = from_ + (to_ - from_) * (t * t * (3.0f - 2.0f * t));
        // Switches the object only on a change, not on every frame.
        if (r->Owner().ActiveSelf() != flying) r->Owner().SetActive(flying);
    }
}

void CoinsFlight::Reflect(platform::Reflector<CoinsFlight>& r) {
    r.Field("to", &CoinsFlight::to, "where the coins land (the counter's coin)")
        .Field("fromPath", &CoinsFlight::fromPath,
               "path of the take-off coin below the complete screen's reward object")
        .Field("sprite", &CoinsFlight::sprite, "picture of a flying coin")
        .Field("count", &CoinsFlight::count,
               "coins in one flight (fewer when fewer are credited), at most 30")
        .Field("flightSeconds", &CoinsFlight::flightSeconds, "time each coin flies", "seconds")
        .Field("spacingSeconds", &CoinsFlight::spacingSeconds, "time between two take-offs",
               "seconds")
        .Field("size", &CoinsFlight::size, "side of a coin", "canvas units");
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::CoinsFlight)
