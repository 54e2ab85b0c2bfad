/*
 * Runs a dotted progress row by animating the scale of its dots. Showing lights dot 0 and clears
 * the others; each further point lights the next dot, and the point after the last one sends the
 * reset action, which comes back here to shrink the row and light dot 0 again. The show, hide and
 * reset actions each have two listeners in this class, so the order of subscription matters.
 * Starting, hiding and resetting all set currentDot back to 0.
 */
#include "ui/kui/DotProgressbarManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"

namespace KUI {

using platform::Ease;
using platform::Tweens;

void DotProgressbarManager::OnEnable() {
    KUIActions::ShowProgressBarAction.Subscribe(this, &DotProgressbarManager::SetValues);
    KUIActions::ShowProgressBarAction.Subscribe(this, &DotProgressbarManager::Show);
    KUIActions::HideProgressBarAction.Subscribe(this, &DotProgressbarManager::Hide);
    KUIActions::HideProgressBarAction.Subscribe(this, &DotProgressbarManager::Reset);
    KUIActions::AddPointsAction.Subscribe(this, &DotProgressbarManager::AddPoints);
    KUIActions::ResetProgressBarAction.Subscribe(this, &DotProgressbarManager::Reset);
    // Has to come after Reset, which kills the tweens of a dot it finds above scale 0 and would
    // remove the growth queued here for dot 0.
    KUIActions::ResetProgressBarAction.Subscribe(this,
                                                 &DotProgressbarManager::ShowOneDotAfterReset);
}

// Mirrors OnEnable pair by pair; a listener added there needs its counterpart here, or it stays
// subscribed after the component is disabled.
void DotProgressbarManager::OnDisable() {
    KUIActions::ShowProgressBarAction.Unsubscribe(this, &DotProgressbarManager::SetValues);
    KUIActions::ShowProgressBarAction.Unsubscribe(this, &DotProgressbarManager::Show);
    KUIActions::HideProgressBarAction.Unsubscribe(this, &DotProgressbarManager::Hide);
    KUIActions::HideProgressBarAction.Unsubscribe(this, &DotProgressbarManager::Reset);
    KUIActions::AddPointsAction.Unsubscribe(this, &DotProgressbarManager::AddPoints);
    KUIActions::ResetProgressBarAction.Unsubscribe(this, &DotProgressbarManager::Reset);
    KUIActions::ResetProgressBarAction.Unsubscribe(this,
                                                   &DotProgressbarManager::ShowOneDotAfterReset);
}

// Gives null both for an index outside the list and for an empty reference, so callers need only
// one check and a short row does no harm to the counting.
platform::Transform* DotProgressbarManager::Dot(int index) const {
    if (index < 0 || index >= static_cast<int>(dots.size())) return nullptr;
    platform::SceneObject* dot = dots[static_cast<size_t>(index)].Get();
    return dot ? &dot->GetTransform() : nullptr;
}

void DotProgressbarManager::SetSettings(Progressbar::COLOR_DOTTED colorBase) {
    const auto index = static_cast<size_t>(colorBase);
    if (index >= containersSprites.size()) {
        platform::Console::Error(detail::Cat("DotProgressbarManager on '", Owner().Name(),
                                             "': no container sprite ", index, " (",
                                             containersSprites.size(), " sprites)"));
        return;
    }
    if (progressContainerImage) progressContainerImage->sprite = containersSprites[index];
}

void DotProgressbarManager::SetValues(int) {
    currentDot = 0;
    // Dot 0 marks the start and needs no point: it grows by itself after 0.5 s. The score passed
    // in plays no part.
    if (platform::Transform* first = Dot(0)) {
        Tweens::Kill(first);
        first->LocalScale({0.0f, 0.0f, 0.0f});
        Tweens::Scale(*first, 1.0f, speedPointsAnimation).SetEase(Ease::OutBounce).SetDelay(0.5f);
    }
    for (int i = static_cast<int>(dots.size()) - 1; i >= 1; --i) {
        if (platform::Transform* d = Dot(i)) d->LocalScale({0.0f, 0.0f, 0.0f});
    }
}

void DotProgressbarManager::Show(int) {
    // Fixed at 4 whatever the caller passes, so a full row is dot 0 plus four. Before the first
    // Show the target is 0, and a point added then goes straight to the reset.
    dotsToReach = 4;
    if (container) container->SetActive(true);
}

void DotProgressbarManager::Hide() {
    if (container) {
        if (auto* animator = container->GetComponent<platform::Animator>())
            animator->SetTrigger("out");
    }
    currentDot = 0;
    // Called on its own, this shrinks only dot 0. Through the hub Reset runs next and, finding dot
    // 0 at scale 1, takes it over along with the rest of the row.
    if (platform::Transform* first = Dot(0)) {
        Tweens::Kill(first);
        first->LocalScale({1.0f, 1.0f, 1.0f});
        Tweens::Scale(*first, 0.0f, speedPointsAnimation).SetEase(Ease::OutBounce).SetDelay(0.5f);
    }
}

void DotProgressbarManager::Reset() {
    currentDot = 0;
    float delay = 0.0f;
    // Dots vanish from last to first, 0.1 s apart. The delay grows for skipped dots too, so a
    // dot's turn depends only on its place: in a row of five, dot 4 starts at 0 s and dot 0 at 0.4
    // s, ending at 0.7 s.
    for (int i = static_cast<int>(dots.size()) - 1; i >= 0; --i, delay += 0.1f) {
        platform::Transform* d = Dot(i);
        if (!d) continue;
        const platform::Vector3 s = d->LocalScale();
        if (s.x == 0.0f && s.y == 0.0f && s.z == 0.0f) continue;
        Tweens::Kill(d);
        Tweens::Scale(*d, 0.0f, 0.3f).SetEase(Ease::Linear).SetDelay(delay);
    }
}

void DotProgressbarManager::ShowOneDotAfterReset() {
    // The 0.8 s wait leaves room for Reset to shrink dot 0, which ends at 0.7 s in a row of five.
    // Each extra dot moves that end 0.1 s later, so the two timings belong together.
    if (platform::Transform* first = Dot(0))
        Tweens::Scale(*first, 1.0f, speedPointsAnimation).SetEase(Ease::OutBounce).SetDelay(0.8f);
}

void DotProgressbarManager::AddPoints(int) {
    // One call is one dot, whatever amount is passed. With a target of 4, calls 1 to 4 light dots
    // 1 to 4; the fifth makes currentDot 5 and lights nothing new.
    currentDot += 1;
    if (currentDot > dotsToReach) {
        // Going through the hub runs both Reset and ShowOneDotAfterReset, and reaches other
        // listeners as well.
        KUIActions::ResetProgressBarAction.Invoke();
        return;
    }
    if (platform::Transform* d = Dot(currentDot)) {
        Tweens::Kill(d);
        d->LocalScale({0.0f, 0.0f, 0.0f});
        Tweens::Scale(*d, 1.0f, speedPointsAnimation).SetEase(Ease::OutBounce);
    }
}

void DotProgressbarManager::Reflect(platform::Reflector<DotProgressbarManager>& r) {
    r.Field("progressContainerImage", &DotProgressbarManager::progressContainerImage,
            "the dots' frame, whose sprite follows the colour")
        .Field("containersSprites", &DotProgressbarManager::containersSprites,
               "container sprites by Progressbar::COLOR_DOTTED")
        .Field("container", &DotProgressbarManager::container,
               "the visible content; carries the animator with the trigger \"out\"")
        .Field("dots", &DotProgressbarManager::dots,
               "lit from index 0; their scale (0 hidden, 1 shown) is animated")
        .Field("speedPointsAnimation", &DotProgressbarManager::speedPointsAnimation,
               "seconds of a dot's pop", "s")
        .Method("SetSettings", &DotProgressbarManager::SetSettings)
        .Method("SetValues", &DotProgressbarManager::SetValues)
        .Method("Show", &DotProgressbarManager::Show)
        .Method("Hide", &DotProgressbarManager::Hide)
        .Method("Reset", &DotProgressbarManager::Reset)
        .Method("ShowOneDotAfterReset", &DotProgressbarManager::ShowOneDotAfterReset)
        .Method("AddPoints", &DotProgressbarManager::AddPoints);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::DotProgressbarManager)
