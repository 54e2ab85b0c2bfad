#include "app/crewrun/StartScene.h"

#include "platform/data/AssetCache.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"

namespace crewrun {

bool LoadStartScene(const std::string& nameOrPath, const std::string& assetRoot) {
    platform::Engine::Current().System<platform::AssetCache>().Root(assetRoot);
    // The scene manager logs the loader's message itself when the load fails.
    return platform::SceneManager::Get().LoadScene(nameOrPath) != nullptr;
}

}  // namespace crewrun
