/*
 * Decides whether a batch of copies fits under the cap on live objects, by costing the template's
 * whole hierarchy, and reports a refusal once per spawner.
 */
#include "platform/core/SpawnBudget.h"

#include <string>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/ObjectLabel.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"

namespace platform {

size_t SpawnBudget::CostOf(const SceneObject& original) {
    size_t n = 1 + original.ComponentCount();
    for (size_t i = 0; i < original.ChildCount(); ++i)
        n += CostOf(original.Child(i));
    return n;
}

bool SpawnBudget::Allows(const SceneObject& original, size_t copies, const Object& spawner) {
    const size_t live = Object::LiveCount();
    const size_t each = CostOf(original);
    // Zero once the cap is reached, because the unsigned subtraction would otherwise wrap to a
    // huge value.
    const size_t room = live < kMaxLiveObjects ? kMaxLiveObjects - live : 0;
    // Division avoids overflow in copies * each, and each is at least 1. With 10 objects of room
    // and 4 per copy, 10 / 4 allows 2 copies.
    if (copies <= room / each) return true;
    // Keyed by id, not address: a later object may reuse the memory of a destroyed one.
    static std::unordered_set<uint64_t> reported;
    const ObjectId id = spawner.Id();
    // Index and generation fill separate halves of the key, so distinct ids never collide.
    if (!reported.insert((uint64_t(id.index) << 32) | id.generation).second) return false;
    std::string line = ObjectLabel(spawner);
    line.append(": ")
        .append(std::to_string(copies))
        .append(copies == 1 ? " copy" : " copies")
        .append(" of '")
        .append(original.Name())
        .append("' (")
        .append(std::to_string(each))
        .append(" objects each) would pass the spawn budget of ")
        .append(std::to_string(kMaxLiveObjects))
        .append(" live objects (")
        .append(std::to_string(live))
        .append(" now); none are made");
    Console::Error(line);
    return false;
}

}  // namespace platform
