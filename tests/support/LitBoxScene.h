#pragma once

#include <memory>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/World.h"

namespace crewtest {

/// A lit red box under a sun, seen from above and behind over a blue sky: one frame of it
/// uses the main scene programs (lit surface, shadow map, sky). Lives as long as the drawing.
struct LitBoxScene {
    std::unique_ptr<platform::Mesh> box =
        platform::MeshBuilder::Make(platform::Mesh::PRIMITIVE::BOX, {1, 1, 1});
    platform::Material red{"Lit", "red"};

    explicit LitBoxScene(platform::testing::World& world) {
        auto& camObj = world.Create("Main Camera");
        camObj.AddComponent<platform::Camera>().clearColor =
            platform::Color(0.2f, 0.3f, 0.8f, 1.0f);
        camObj.GetTransform().Position({0, 3, -4});
        camObj.GetTransform().LookAt({0, 0, 0});
        world.Add<platform::DirectionalLight>("Sun").GetTransform().EulerAngles({50, 20, 0});
        red.SetColor(platform::Color::Red());
        auto& r = world.Add<platform::MeshRenderer>("Box");
        r.mesh = box.get();
        r.sharedMaterial = &red;
    }
};

}  // namespace crewtest
