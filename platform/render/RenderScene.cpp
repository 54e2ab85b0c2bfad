/*
 * Finds the running engine's RenderScene, or null while no engine is current.
 */
#include "platform/render/RenderScene.h"

#include "platform/runtime/Engine.h"

namespace platform {

RenderScene* RenderScene::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<RenderScene>() : nullptr;
}

}  // namespace platform
