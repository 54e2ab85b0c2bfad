/*
 * Handles a follower's contact with a "Filter" volume by stopping its steering and sending it on a
 * one-second glide chosen by its tint. The first contact that finds a follower settles the matter:
 * it sets the removed flag and asks for this component's destruction. Until then, each contact
 * tries again to find the follower among the parents.
 */
#include "game/objects/Filter.h"

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "game/objects/tint/Colorize.h"
#include "game/track/SplineController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/Tweens.h"

namespace Korvane {

using platform::Vector3;

void Filter::OnTriggerEnter(platform::Collider& other) {
    if (!controller) controller = Owner().GetComponentInParent<PathFollower>();
    // The flag turns away contacts that still arrive after the work is done.
    if (!other.Owner().CompareTag("Filter") || removed) return;
    PathFollower* follower = controller.Get();
    if (!follower) return;
    platform::Transform& t = follower->GetTransform();
    // The place before any removal: the untinted one leaves the list below.
    const int index = follower->GetIndex();
    const Colorize* tint = follower->colorManager.Get();
    // A follower with no color manager counts as untinted.
    if (tint && tint->tinted) {
        follower->moving = false;
        follower->canMoveInput = false;
        follower->Enabled(false);
        if (SplineController* spline = follower->spline.Get()) {
            const float side = platform::Random::Range(-1.0f, 1.0f);
            // The target is the track's end, shifted up to 1 unit sideways at random and 0.3 units
            // forward per place in the crew: index 3 stands 0.9 units further on. Without a spline
            // the follower just stops.
            const Vector3 end = spline->GetPositionAtTime(1.0f).pos + t.Right() * side +
                                t.Forward() * (float(index) * 0.3f);
            platform::Tweens::Move(t, end, 1.0f);
        }
    } else {
        follower->SetMoving(false);
        follower->moving = false;
        follower->canMoveInput = false;
        follower->Enabled(false);
        if (platform::Animator* animator = follower->guyAnimator.Get())
            animator->SetTrigger("frustrated");
        // The step grows with the place in the crew: index 4 moves 0.2 units, index 0 stays put.
        platform::Tweens::Move(t, t.Position() + t.Forward() * (float(index) * 0.05f), 1.0f);
        if (CrewController* crew = platform::Engine::Current().FindFirst<CrewController>())
            crew->RemoveFromList(follower);
    }
    removed = true;
    platform::Engine::Current().Destroy(*this);
}

void Filter::Reflect(platform::Reflector<Filter>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::Filter)
