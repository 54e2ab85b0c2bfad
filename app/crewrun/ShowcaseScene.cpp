/*
 * Builds a demonstration scene entirely in code, without reading a scene file. A holder component
 * is created first and owns the meshes and materials; two local helpers add to it and return
 * references, which Place hands to the renderers. The camera, light, track, crew, water, props,
 * fountain and title panel are then added one after another. Renderers are given addresses into
 * the holder, so nothing may be removed from it while they are in use.
 */
#include "app/crewrun/ShowcaseScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIImage.h"

namespace crewrun {

/// Owns the showcase's meshes and materials, so they live exactly as long as its scene.
class ShowcaseAssets final : public platform::Component {
    PLATFORM_OBJECT(ShowcaseAssets, platform::Component)
    std::vector<std::unique_ptr<platform::Mesh>> meshes;
    // Both lists hold pointers, so a Mesh or Material reference handed out earlier stays valid
    // when a later push_back moves the list's storage.
    std::vector<std::unique_ptr<platform::Material>> materials;
};

// The lists are filled by BuildShowcaseScene, not from data, so no field is reflected.
void ShowcaseAssets::Reflect(platform::Reflector<ShowcaseAssets>&) {}

namespace {

using namespace platform;

// R must be a component with mesh and sharedMaterial members. It receives the addresses of both
// arguments, so they have to outlive it.
template <class R>
R& Place(const char* name, Mesh& mesh, Material& mat, Vector3 pos) {
    R& r = SceneObject::Create(name).AddComponent<R>();
    r.mesh = &mesh;
    r.sharedMaterial = &mat;
    r.GetTransform().Position(pos);
    return r;
}

}  // namespace

void BuildShowcaseScene() {
    auto& assets = SceneObject::Create("ShowcaseAssets").AddComponent<ShowcaseAssets>();
    // Takes ownership first and returns a reference to the stored mesh, so callers never hold the
    // owning pointer.
    auto mesh = [&](std::unique_ptr<Mesh> m) -> Mesh& {
        assets.meshes.push_back(std::move(m));
        return *assets.meshes.back();
    };
    auto material = [&](const char* shader, Color c) -> Material& {
        assets.materials.push_back(std::make_unique<Material>(shader));
        assets.materials.back()->SetColor(c);
        return *assets.materials.back();
    };

    auto& camObj = SceneObject::Create("Main Camera");
    camObj.Tag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.clearColor = Color(0.55f, 0.78f, 0.95f, 1.0f);
    camObj.GetTransform().Position({0, 8, -9});
    camObj.GetTransform().LookAt({0, 0, 6});
    SceneObject::Create("Sun").AddComponent<DirectionalLight>().GetTransform().EulerAngles(
        {50, 25, 0});

    // A gently curving track as a ribbon of oriented points.
    std::vector<RibbonPoint> path;
    // Gives 61 points one unit apart, from z = -5 to z = 55. At i = 5, z and x are both 0, so the
    // track passes through the origin.
    for (int i = 0; i <= 60; ++i) {
        const float z = float(i) - 5.0f;
        const float x = std::sin(z * 0.08f) * 3.0f;
        // This is the slope of x: 3 * 0.08 = 0.24. It makes each point face along the curve, so a
        // change to the amplitude or the frequency above must be carried over here.
        const float dx = std::cos(z * 0.08f) * 0.24f;
        path.push_back({{x, 0.0f, z}, Quaternion::LookRotation({dx, 0.0f, 1.0f})});
    }
    Mesh& track = mesh(std::make_unique<Mesh>());
    MeshBuilder::Ribbon(track, path, 7.0f, 2.0f);
    Material& trackMat = material("Lit", Color(0.95f, 0.92f, 0.85f));
    trackMat.SetFloat("_Glossiness", 0.05f);
    Place<MeshRenderer>("Track", track, trackMat, {0, 0, 0});
    Mesh& ground = mesh(MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {80, 0, 120}, 4));
    Place<MeshRenderer>("Ground", ground, material("Lit", Color(0.45f, 0.75f, 0.45f)),
                        {0, -0.05f, 40});

    Mesh& body = mesh(MeshBuilder::Make(Mesh::PRIMITIVE::CAPSULE, {0.5f, 1.0f, 0.5f}, 16));
    Material& skin = material("Lit", Color::White());
    for (int i = 0; i < 30; ++i) {
        // Each follower turns about 137.5 degrees further than the last, and its distance grows
        // with the square root of its index, which spreads the crew evenly over a disc. Follower 0
        // stands at the centre, x = 0 and z = 3; follower 25 is 0.42 * 5 = 2.1 units out.
        const float a = float(i) * 2.39996f;
        const float r = 0.42f * std::sqrt(float(i));
        auto& guy = Place<SkinnedMeshRenderer>("Follower", body, skin,
                                               {std::cos(a) * r, 0.5f, 3.0f + std::sin(a) * r});
        // Hues run from 0 to 29/30, stopping short of 1, which would be the first hue again. The
        // colour is set through GetMaterial rather than on skin, which is passed to every
        // follower.
        guy.GetMaterial().SetColor(Color::HSVToRGB(float(i) / 30.0f, 0.65f, 0.95f));
        guy.blobShadowRadius = 0.4f;
    }

    Mesh& pool = mesh(MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {6, 0, 3}));
    // The ground lies at -0.05, the track at 0 and the water at 0.02, so the flat surfaces never
    // share a plane and flicker against each other.
    Place<MeshRenderer>("Water", pool, material("Water", Color::White()), {0, 0.02f, 9});

    Mesh& box = mesh(MeshBuilder::Make(Mesh::PRIMITIVE::BOX));
    Mesh& pillar = mesh(MeshBuilder::Make(Mesh::PRIMITIVE::CYLINDER, {0.6f, 2.0f, 0.6f}));
    Material& red = material("Lit", Color(0.92f, 0.3f, 0.3f));
    Material& gold = material("Lit", Color(1.0f, 0.8f, 0.25f));
    for (int i = 0; i < 12; ++i) {
        // Even indices go to the left, odd ones to the right, and the remainders by 3 and 4 vary
        // shape, distance and colour. For i = 3 this gives a red pillar at (5, 1, 11.5); for i = 4
        // a gold box at (-6, 0.5, 14). The pillar is 2 units high, hence its centre at 1.
        const float side = i % 2 ? 1.0f : -1.0f;
        Place<MeshRenderer>(
            "Prop", i % 3 ? box : pillar, i % 4 ? red : gold,
            {side * (5.0f + float(i % 3)), i % 3 ? 0.5f : 1.0f, 4.0f + float(i) * 2.5f});
    }

    auto& fx = SceneObject::Create("Fountain").AddComponent<ParticleEffect>();
    fx.GetTransform().Position({0, 0.1f, 9});
    fx.emissionRate = 40.0f;
    fx.startSpeed = 4.0f;
    fx.gravityModifier = 0.8f;
    fx.startLifetime = 1.2f;
    fx.coneAngle = 15.0f;
    fx.startColor = Color(0.8f, 0.95f, 1.0f, 0.9f);

    auto& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
    SceneObject& panelObj = SceneObject::Create("Title", &canvas.Owner());
    auto& panelRect = panelObj.AddComponent<RectTransform>();
    // Both anchors are the same point, the middle of the top edge, so the panel keeps the size
    // below instead of stretching with its parent.
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1.0f};
    panelRect.sizeDelta = {860, 240};
    panelRect.AnchoredPosition({0, -220});
    auto& panel = panelObj.AddComponent<UIImage>();
    panel.sprite = "panel_rounded_blue";
    panel.type = UIImage::ImageType::Sliced;
    // The text is a child of the panel, so moving the panel moves the title with it.
    SceneObject& textObj = SceneObject::Create("Text", &panelObj);
    textObj.AddComponent<RectTransform>().sizeDelta = {800, 200};
    auto& title = textObj.AddComponent<TextLabel>();
    title.text = "CREW RUNNER";
    title.fontSize = 110;
    title.bold = true;
}

}  // namespace crewrun

PLATFORM_REGISTER_TYPE(crewrun::ShowcaseAssets)
