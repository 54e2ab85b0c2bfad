/*
 * Keeps a list of reusable object copies per tag and hands them out in rotation. OnCreate settles
 * which manager is the registered one, and OnStart then builds the lists from the configuration.
 * Each public call goes through CheckTag, which finds the list and lets Refill replace destroyed
 * copies before anything reads it. The order of a list carries meaning: the front is the next copy
 * to reuse, the back the one handed out last.
 */
#include "game/objects/PoolManager.h"

#include <algorithm>
#include <string>

#include "game/objects/IPoolable.h"
#include "platform/core/Clone.h"
#include "platform/core/SpawnBudget.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

namespace Korvane {

void PoolManager::OnCreate() {
    // A later manager destroys its whole owner, not just this component, and leaves Instance
    // untouched.
    if (Instance && Instance.Get() != this) {
        platform::Engine::Current().Destroy(Owner());
        return;
    }
    Instance = this;
    platform::Engine::Current().KeepAcrossLoads(Owner());
}

void PoolManager::OnStart() {
    // A losing duplicate still gets its first frame before the end-of-frame destruction.
    if (Instance.Get() != this) return;
    poolableObjects.clear();
    for (const PoolableObject& config : objects) {
        Pool list;
        // One slot beyond the configured size lets a pool grow once without reallocating; a
        // negative size counts as 0.
        list.reserve(size_t(std::max(config.size, 0)) + 1);
        for (int32_t i = 0; i < config.size; ++i)
            AddCopy(list, config);
        poolableObjects[config.tag] = std::move(list);
    }
}

// Adds nothing when the template is empty or the spawn budget refuses, so callers must look at the
// list rather than assume it grew.
void PoolManager::AddCopy(Pool& list, const PoolableObject& config) {
    const platform::SceneObject* prefab = config.prefab.Get();
    // A static helper: the budget names the template the pool copies.
    if (!prefab || !platform::SpawnBudget::Allows(*prefab, 1, *prefab)) return;
    platform::SceneObject& copy = platform::Instantiate(*prefab);
    // Inactive is what marks a copy as free for GetFirstFreeElement and PoolItemsFree.
    copy.SetActive(false);
    list.emplace_back(copy);
}

const PoolableObject* PoolManager::Config(std::string_view tag) const {
    for (const PoolableObject& config : objects) {
        if (config.tag == tag) return &config;
    }
    return nullptr;
}

// Tops up only when a copy was actually dropped. With size 10 and 4 of 10 copies destroyed, 6
// remain and 4 are added; a pool grown to 12 that loses one stays at 11.
void PoolManager::Refill(Pool& list, const PoolableObject& config) {
    const size_t before = list.size();
    std::erase_if(list, [](const platform::Ref<platform::SceneObject>& copy) {
        return !copy || copy->IsDestroyRequested();
    });
    if (list.size() == before) return;
    while (list.size() < size_t(std::max(config.size, 0))) {
        const size_t n = list.size();
        AddCopy(list, config);
        // AddCopy added nothing, so trying again here would loop forever.
        if (list.size() == n) break;
    }
}

// On success `out` points into the map's own list, so changes the caller makes to it persist.
bool PoolManager::CheckTag(std::string_view tag, Pool*& out) {
    const auto it = poolableObjects.find(tag);
    if (it == poolableObjects.end()) {
        platform::Console::Error(
            std::string("<color=red>POOLER ALERT:</color> Missing tag ").append(tag));
        out = nullptr;
        return false;
    }
    out = &it->second;
    if (const PoolableObject* config = Config(tag)) Refill(*out, *config);
    return true;
}

// Dereferences each entry unchecked, relying on CheckTag having dropped the dead ones just before.
void PoolManager::GetFirstFreeElement(const Pool& list, platform::SceneObject*& out) const {
    out = nullptr;
    for (const auto& copy : list) {
        if (!copy->ActiveInHierarchy()) {
            out = copy.Get();
            return;
        }
    }
}

platform::SceneObject* PoolManager::SpawnFromPool(std::string_view tag,
                                                  const platform::Vector3& position,
                                                  const platform::Quaternion& rotation) {
    Pool* list = nullptr;
    if (!CheckTag(tag, list)) return nullptr;
    const PoolableObject* config = Config(tag);
    platform::SceneObject* free = nullptr;
    GetFirstFreeElement(*list, free);
    platform::SceneObject* chosen = nullptr;
    // Growth needs all three: no inactive copy, a configuration and dynamicPool. Otherwise an
    // existing copy is reused.
    if (free || !config || !config->dynamicPool) {
        if (list->empty()) {
            platform::Console::Error(std::string("<color=red>POOLER ALERT:</color> Pool ")
                                         .append(tag)
                                         .append(" has no copy to hand out"));
            return nullptr;
        }
        // The oldest copy goes, even while still in use: the free one only says no growth.
        platform::Ref<platform::SceneObject> front = list->front();
        // Moves the front to the back: A, B, C becomes B, C, A, and A is handed out. The reference
        // was copied beforehand because the rotation shifts the elements.
        std::rotate(list->begin(), list->begin() + 1, list->end());
        chosen = front.Get();
    } else {
        // A new copy is appended, which already puts it in its place as the latest one handed out.
        AddCopy(*list, *config);
        if (list->empty() || !list->back()) return nullptr;
        chosen = list->back().Get();
    }
    // Checked again after activation and read once more on return, so a copy that ceases to exist
    // meanwhile yields null instead of a stale pointer.
    const platform::Ref<platform::SceneObject> handle(chosen);
    chosen->SetActive(true);
    if (!handle) return nullptr;
    chosen->GetTransform().SetPositionAndRotation(position, rotation);
    // Called last, so the copy is already active and placed when it is told of the spawn.
    if (auto* poolable = chosen->GetComponent<IPoolable>()) poolable->OnObjectSpawn();
    return handle.Get();
}

// Counts copies in use as well as free ones, and may itself refill the pool through CheckTag.
int32_t PoolManager::PoolItems(std::string_view tag) {
    Pool* list = nullptr;
    if (!CheckTag(tag, list)) return 0;
    return int32_t(list->size());
}

int32_t PoolManager::PoolItemsFree(std::string_view tag) {
    Pool* list = nullptr;
    if (!CheckTag(tag, list)) return 0;
    return int32_t(std::count_if(list->begin(), list->end(),
                                 [](const auto& copy) { return !copy->ActiveInHierarchy(); }));
}

void PoolManager::Reflect(platform::Reflector<PoolManager>& r) {
    r.Field("objects", &PoolManager::objects, "the pools, in order");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::PoolManager)
