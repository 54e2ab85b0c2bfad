/*
 * Rebuilds a random set of copies under the owner each time Generate runs. Old children go first,
 * then each round draws an item kind, a position and perhaps a rotation, makes the copy, and
 * scales it last. The random helpers only compute values from the box and the item's ranges;
 * Generate does all the changes to the scene.
 */
#include "game/objects/CoolRandomPlacer.h"

#include <string>

#include "game/DesignLimits.h"
#include "platform/core/Clone.h"
#include "platform/core/SpawnBudget.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

using platform::Random;
using platform::Vector3;

void CoolRandomPlacer::Generate() {
    platform::SceneObject& self = Owner();
    platform::Engine& engine = platform::Engine::Current();
    // Takes child 0 each time because the list shrinks as children go. The count taken at the
    // start bounds the loop even if children are added meanwhile, and the second test ends it if
    // more than one disappears at once.
    for (size_t n = self.ChildCount(); n > 0 && self.ChildCount() > 0; --n)
        engine.DestroyImmediate(self.Child(0));
    // Drawing from an empty list would index out of bounds. The old children are already gone
    // here, so this exit leaves the placer empty; with totItems at 0 that is the normal, silent
    // result.
    if (totItems > 0 && items.empty()) {
        platform::Console::Error(std::string("CoolRandomPlacer on '")
                                     .append(self.Name())
                                     .append("': no items to place"));
        return;
    }
    bool reported = false;
    for (int32_t k = 0; k < totItems; ++k) {
        // The index must stay below items.size(), so this relies on the integer Range leaving out
        // its upper bound.
        const ItemData& data = items[size_t(Random::Range(0, int(items.size())))];
        const Vector3 position = GetTransform().Position() + RandomPositionInRectangle();
        platform::Quaternion rotation = GetTransform().Rotation();
        if (data.enableRotation) {
            // Separate statements fix the order of the draws; as arguments of one call their
            // evaluation order would be unspecified. With weights (0, 1, 0) and a2 = 30 the result
            // is Euler (0, 30, 0), which replaces the placer's own rotation instead of adding to
            // it.
            const float a1 = RandomAngle(data);
            const float a2 = RandomAngle(data);
            const float a3 = RandomAngle(data);
            rotation = platform::Quaternion::Euler(Vector3(
                a1 * data.rotationAxis.x, a2 * data.rotationAxis.y, a3 * data.rotationAxis.z));
        }
        const platform::SceneObject* original = data.item.Get();
        // A skipped copy still uses up one of the totItems rounds, so fewer copies appear. The
        // message is given once per run, not once per copy.
        if (!original) {
            if (!reported) {
                platform::Console::Error(
                    std::string("CoolRandomPlacer on '")
                        .append(self.Name())
                        .append("': an item has no template; its copies are skipped"));
            }
            reported = true;
            continue;
        }
        // Asked for one copy at a time: a refusal ends the run but keeps the copies already
        // placed.
        if (!platform::SpawnBudget::Allows(*original, 1, *this)) return;
        platform::SceneObject& copy = platform::Instantiate(*original, position, rotation, &self);
        if (data.enableScale) copy.GetTransform().LocalScale(RandomScale(data));
    }
}

Vector3 CoolRandomPlacer::RandomPositionInRectangle() const {
    // For area.x = 10 the offset runs from -5 to 5 when centred and from 0 to 10 otherwise. An
    // extent of 0 keeps that axis at the placer's own height or position.
    const float lo = centerInOrigin ? -0.5f : 0.0f;
    const float hi = centerInOrigin ? 0.5f : 1.0f;
    const float x = Random::Range(area.x * lo, area.x * hi);
    const float y = Random::Range(area.y * lo, area.y * hi);
    const float z = Random::Range(area.z * lo, area.z * hi);
    return {x, y, z};
}

float CoolRandomPlacer::RandomAngle(const ItemData& item) const {
    return Random::Range(item.scaleAngle.x, item.scaleAngle.y);
}

Vector3 CoolRandomPlacer::RandomScale(const ItemData& item) const {
    // Each axis is drawn on its own, so a copy is usually stretched unevenly unless the ranges are
    // single values.
    const float x = Random::Range(item.scaleX.x, item.scaleX.y);
    const float y = Random::Range(item.scaleY.x, item.scaleY.y);
    const float z = Random::Range(item.scaleZ.x, item.scaleZ.y);
    return {x, y, z};
}

void CoolRandomPlacer::Reflect(platform::Reflector<CoolRandomPlacer>& r) {
    r.Field("area", &CoolRandomPlacer::area,
            "size of the box copies are placed in, along the world axes", "world units")
        .Field("centerInOrigin", &CoolRandomPlacer::centerInOrigin,
               "true: the box is centred on the placer; false: it extends from it along +x, +y, +z")
        .Field("totItems", &CoolRandomPlacer::totItems, "copies placed per generation", "copies")
        .Range(0, design_limits::kMaxSpawnCount)
        .Field("items", &CoolRandomPlacer::items, "the item kinds drawn from")
        .Method("Generate", &CoolRandomPlacer::Generate);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CoolRandomPlacer)
