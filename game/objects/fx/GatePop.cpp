/*
 * Reacts to followers reaching the gate in two stages: any follower switches the finish camera on,
 * while only tinted ones not seen before raise the count. The list of passed ids is both the guard
 * against repeats and the number shown through WorldPops.
 */
#include "game/objects/fx/GatePop.h"

#include <algorithm>
#include <string>

#include "game/crew/PathFollower.h"
#include "game/objects/fx/WorldPops.h"
#include "game/objects/tint/Colorize.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void GatePop::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().CompareTag("Follower")) return;
    // Comes before the tint check, so an untinted follower starts the shot too.
    if (platform::VirtualCamera* shot = finishCamera.Get()) shot->Enabled(true);
    // Sorted as the follower's filter sorts it: by the tint its follower names.
    const PathFollower* guy = other.Owner().GetComponentInParent<PathFollower>();
    const Colorize* tint = guy ? guy->colorManager.Get() : nullptr;
    if (!tint || !tint->tinted) return;
    const platform::ObjectId id = guy->Id();
    // Matched by follower id, so a second collider or a return through the gate is not counted
    // again.
    if (std::find(passed_.begin(), passed_.end(), id) != passed_.end()) return;
    // Recorded before the display is looked up, so the count advances even where no WorldPops
    // exists.
    passed_.push_back(id);
    if (!pops_) pops_ = platform::Engine::Current().FindFirst<WorldPops>();
    WorldPops* pops = pops_.Get();
    if (!pops) return;
    std::string text = "+";
    text.append(std::to_string(passed_.size()));
    // The key makes "+3" replace a running "+2". Adding 1 keeps an index of 0 from becoming key 0,
    // which means no key.
    pops->Show(text, GetTransform().Position() + platform::Vector3(0, height, 0), color,
               int(Owner().Id().index) + 1);
}

void GatePop::Reflect(platform::Reflector<GatePop>& r) {
    r.Field("height", &GatePop::height, "height of the count over the gate's foot", "world units")
        .Field("color", &GatePop::color, "colour of the count")
        .Field("finishCamera", &GatePop::finishCamera,
               "switched on by the first follower at the gate");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::GatePop)
