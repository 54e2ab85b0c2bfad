/*
 * Turns a score into a fill amount and a marker position, both driven by KUIActions events.
 * SetValues must come first: it fixes the target and derives how much fill and how much x one
 * point is worth. AddPoints multiplies the running score by those steps and animates toward the
 * result, while Reset takes score, fill and marker back to the start and keeps the target.
 * AddPoints kills the running marker and fill animations before starting new ones, so two tweens
 * do not compete for one object.
 */
#include "ui/kui/ProgressbarManager.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITweens.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIText.h"

namespace KUI {

void ProgressbarManager::OnEnable() {
    // SetValues is subscribed ahead of Show so that the score and the marker are reset before the
    // content appears.
    KUIActions::ShowProgressBarAction.Subscribe(this, &ProgressbarManager::SetValues);
    KUIActions::ShowProgressBarAction.Subscribe(this, &ProgressbarManager::Show);
    KUIActions::HideProgressBarAction.Subscribe(this, &ProgressbarManager::Hide);
    KUIActions::HideProgressBarAction.Subscribe(this, &ProgressbarManager::Reset);
    KUIActions::AddPointsAction.Subscribe(this, &ProgressbarManager::AddPoints);
    KUIActions::ResetProgressBarAction.Subscribe(this, &ProgressbarManager::Reset);
}

void ProgressbarManager::OnDisable() {
    KUIActions::ShowProgressBarAction.Unsubscribe(this, &ProgressbarManager::SetValues);
    KUIActions::ShowProgressBarAction.Unsubscribe(this, &ProgressbarManager::Show);
    KUIActions::HideProgressBarAction.Unsubscribe(this, &ProgressbarManager::Hide);
    KUIActions::HideProgressBarAction.Unsubscribe(this, &ProgressbarManager::Reset);
    KUIActions::AddPointsAction.Unsubscribe(this, &ProgressbarManager::AddPoints);
    KUIActions::ResetProgressBarAction.Unsubscribe(this, &ProgressbarManager::Reset);
}

void ProgressbarManager::SetSettings(Progressbar::COLOR_BAR colorBar,
                                     Progressbar::COLOR_BASE colorBase) {
    const auto base = static_cast<size_t>(colorBase), bar = static_cast<size_t>(colorBar);
    // Both indices are checked before either sprite is set, so a bad pair changes nothing.
    // COLOR_BAR::PINK, for example, is 3 and needs at least four fill sprites; a negative value
    // turns into a huge size_t and fails here too.
    if (base >= containersSprites.size() || bar >= fillbarSprites.size()) {
        platform::Console::Error(detail::Cat(
            "ProgressbarManager on '", Owner().Name(), "': no sprite for base ", base, " or bar ",
            bar, " (", containersSprites.size(), " and ", fillbarSprites.size(), " sprites)"));
        return;
    }
    if (progressContainerImage) progressContainerImage->sprite = containersSprites[base];
    if (progressImageFill) progressImageFill->sprite = fillbarSprites[bar];
}

void ProgressbarManager::SetValues(int target) {
    scoreToReach = target;
    currentScore = 0;
    // A target of 0 or less would make every step infinite: such a bar just stays empty.
    const bool valid = target > 0;
    // With a target of 25 one point is worth 1 / 25 = 0.04 of the fill, so 5 points show 0.2.
    fillAmountSinglePoint = valid ? 1.0f / static_cast<float>(target) : 0.0f;
    if (!valid) {
        platform::Console::Warning(detail::Cat("ProgressbarManager on '", Owner().Name(),
                                               "': target ", target,
                                               " is not positive; the bar stays where it is"));
    }
    if (startPointSpike && endPointSpike && valid) {
        // Marker distance per point: with x at -100 and 100 and a target of 25 the step is 200 /
        // 25 = 8. The absolute distance is later added to posStart.x, so the end point has to lie
        // to the right of the start.
        xSpikeAmountSinglePoint =
            std::fabs(endPointSpike->LocalPosition().x - startPointSpike->LocalPosition().x) /
            static_cast<float>(target);
    } else {
        xSpikeAmountSinglePoint = 0.0f;
    }
    if (startPointSpike) {
        posStart = startPointSpike->LocalPosition();
        posStart.x -= offsetStartXSpike;
    }
    // The start point's local position is used as the marker's own, which lines up only when both
    // sit in the same parent space.
    if (particleTransform) particleTransform->LocalPosition(posStart);
    PlayStatusParticles(false);
}

void ProgressbarManager::Show(int) {
    if (container) container->SetActive(true);
}

void ProgressbarManager::Hide() {
    if (!container) return;
    if (auto* animator = container->GetComponent<platform::Animator>()) animator->SetTrigger("out");
}

void ProgressbarManager::AddPoints(int pointsToAdd) {
    // Also ignores points before the first SetValues and with a target of 0 or less, because the
    // score of 0 is then already at or above the target.
    if (currentScore >= scoreToReach) return;
    // Extra points are cut at the target: 20 of 25 plus 10 gives 25, a full bar.
    currentScore = std::min(currentScore + pointsToAdd, scoreToReach);
    if (particleTransform) {
        platform::Transform& marker = *particleTransform;
        // The goal comes from the total score, not from where the marker is now, so cutting off a
        // running slide loses no points.
        platform::Tweens::Kill(&marker);
        // The callbacks run later, when the component may be gone, so each tests the reference
        // before using it.
        const platform::Ref<ProgressbarManager> self(this);
        platform::Tweens::MoveLocalAxis(
            marker, 0, posStart.x + xSpikeAmountSinglePoint * static_cast<float>(currentScore),
            speedPointsAnimation)
            .SetLink(self)
            .OnStart([self] {
                if (self) self->PlayStatusParticles(true);
            })
            .OnComplete([self] {
                if (self) self->PlayStatusParticles(false);
            });
    }
    if (progressImageFill) {
        fillTween_.Kill();
        fillTween_ = platform::UITweens::FillAmountTo(
            *progressImageFill, fillAmountSinglePoint * static_cast<float>(currentScore),
            speedPointsAnimation);
    }
}

void ProgressbarManager::Reset() {
    currentScore = 0;
    // Stopped here directly, not left to the OnComplete of the slide killed below.
    PlayStatusParticles(false);
    if (particleTransform) {
        platform::Tweens::Kill(particleTransform);
        particleTransform->LocalPosition(posStart);
    }
    if (!progressImageFill || progressImageFill->FillAmount() == 0.0f) return;
    fillTween_.Kill();
    // The fill drains over speedPointsAnimation seconds, while the marker has jumped back at once.
    fillTween_ = platform::UITweens::FillAmountTo(*progressImageFill, 0.0f, speedPointsAnimation);
}

void ProgressbarManager::PlayStatusParticles(bool play) {
    for (const auto& p : particles) {
        if (!p) continue;
        if (play)
            p->Play();
        else
            p->Stop();
    }
}

// Score and per-point steps are not registered, as SetValues works them out again for each target.
void ProgressbarManager::Reflect(platform::Reflector<ProgressbarManager>& r) {
    r.Field("progressContainerImage", &ProgressbarManager::progressContainerImage,
            "the bar's frame, whose sprite follows the base colour")
        .Field("progressImageFill", &ProgressbarManager::progressImageFill,
               "its fill amount is the shown progress")
        .Field("containersSprites", &ProgressbarManager::containersSprites,
               "container sprites by Progressbar::COLOR_BASE")
        .Field("fillbarSprites", &ProgressbarManager::fillbarSprites,
               "fill sprites by Progressbar::COLOR_BAR")
        .Field("startPointSpike", &ProgressbarManager::startPointSpike,
               "where the marker starts (score 0)")
        .Field("endPointSpike", &ProgressbarManager::endPointSpike,
               "where the marker ends (score reached)")
        .Field("particleTransform", &ProgressbarManager::particleTransform, "the marker")
        .Field("particles", &ProgressbarManager::particles, "effects played as points are added")
        .Field("container", &ProgressbarManager::container,
               "the visible content; carries the animator with the trigger \"out\"")
        .Field("speedPointsAnimation", &ProgressbarManager::speedPointsAnimation,
               "seconds of each fill and marker animation", "s")
        .Field("offsetStartXSpike", &ProgressbarManager::offsetStartXSpike,
               "how far left of startPointSpike the marker rests at score 0", "canvas units")
        .Method("SetValues", &ProgressbarManager::SetValues)
        .Method("Show", &ProgressbarManager::Show)
        .Method("Hide", &ProgressbarManager::Hide)
        .Method("Reset", &ProgressbarManager::Reset)
        .Method("AddPoints", &ProgressbarManager::AddPoints);
}

}  // namespace KUI

PLATFORM_REGISTER_TYPE(KUI::ProgressbarManager)
