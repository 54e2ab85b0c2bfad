/*
 * Makes an object a pool that changes the tint of followers entering it. OnStart turns the box
 * into a trigger, sets the layer, reports colour data the pool cannot use and paints a forced
 * colour onto the pool itself. OnTriggerEnter then finds the Colorize of the entering object and
 * clears it or hands it a colour. Both look colours up through Entry, whose null answer means that
 * nothing is applied.
 */
#include "game/objects/tint/WaterComponent.h"

#include <string>
#include <vector>

#include "game/objects/tint/Colorize.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace Korvane {

// The result points into the settings' own list, so use it at once: a change to that list's size
// can leave it dangling.
const platform::Color* WaterComponent::Entry(int32_t index) const {
    const ColorSettings* s = settings.Get();
    if (!s || index < 0 || static_cast<size_t>(index) >= s->colors.size()) return nullptr;
    return &s->colors[size_t(index)];
}

void WaterComponent::OnStart() {
    if (auto* box = GetComponent<platform::BoxCollider>()) box->isTrigger = true;
    // The mask's bit pattern read as a number: a mask of layer 2 alone (4) means layer 4.
    Owner().Layer(mask);

    const size_t count = settings ? settings->colors.size() : 0;
    // A forced pool needs only its own entry: with two colours, indexColor 1 passes and 2 is
    // reported. It is checked even for fresh water, because the pool still shows that colour. A
    // random pool needs two entries, as entry 0 is never drawn.
    if (forceColor ? !Entry(indexColor) : (!isWater && count < 2)) {
        std::string error = "WaterComponent '";
        error.append(Owner().Name()).append("': ");
        if (forceColor)
            error.append("indexColor ")
                .append(std::to_string(indexColor))
                .append(" is not an entry of its ");
        else
            error.append("a random pool needs at least two entries in its ");
        error.append(std::to_string(count)).append(" colours; entering followers keep their tint");
        platform::Console::Error(error);
    }
    // A random pool has no single colour to show, so its material and effects stay as they were
    // set up.
    if (!forceColor) return;
    const platform::Color* c = Entry(indexColor);
    if (!c) return;
    if (auto* renderer = GetComponent<platform::MeshRenderer>()) {
        platform::Material& material = renderer->GetMaterial();
        material.SetColor("_DeepWater", *c);
        material.SetColor("_ShallowWater", *c);
    }
    std::vector<platform::ParticleEffect*> effects;
    Owner().GetComponentsInChildren(effects);
    for (platform::ParticleEffect* e : effects)
        e->StartColor(*c);
}

void WaterComponent::OnTriggerEnter(platform::Collider& other) {
    auto* colorize = other.Owner().GetComponent<Colorize>();
    if (!colorize) return;
    // Tested before `forceColor`: a pool with both set shows the forced colour but still washes
    // tints off.
    if (isWater) {
        colorize->Clear();
        return;
    }
    const int32_t count = settings ? static_cast<int32_t>(settings->colors.size()) : 0;
    // Out-of-range data was reported at start; the follower keeps its tint.
    if (!forceColor && count < 2) return;
    // Starting at 1 leaves out the clear colour: four entries give 1, 2 or 3. A forced index is
    // not checked here; Entry does that.
    const int32_t k = forceColor ? indexColor : platform::Random::Range(1, count);
    if (const platform::Color* c = Entry(k)) colorize->color(*c);
}

void WaterComponent::Reflect(platform::Reflector<WaterComponent>& r) {
    r.Field("settings", &WaterComponent::settings, "the tint colours the pool picks from")
        .Field("mask", &WaterComponent::mask,
               "its integer value becomes the pool's layer number (not the layer selected in it)")
        .Field("isWater", &WaterComponent::isWater, "fresh water: washes tints off")
        .Field("forceColor", &WaterComponent::forceColor,
               "every follower gets entry `indexColor`, and the pool shows it")
        .Field("indexColor", &WaterComponent::indexColor,
               "entry of settings' colours used while forceColor is set");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::WaterComponent)
