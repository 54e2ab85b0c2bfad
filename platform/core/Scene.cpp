/*
 * Defines the destructor here because destroying roots_ needs SceneObject complete.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace platform {

Scene::~Scene() = default;

}  // namespace platform
