#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIParticles.h"
#include "support/AllocCounter.h"

namespace {

using namespace platform;

// A blue rounded panel with a white title over a 3D scene, drawn off screen.
TEST(UIRender, PanelAndTextAreDrawnOverTheScene) {
    platform::testing::World world;
    std::string error;
    auto host = HeadlessHost::Create(world.GetEngine(), 270, 480, error);
    if (!host) GTEST_SKIP() << "no off-screen OpenGL context on this machine: " << error;

    auto& cam = world.Add<Camera>("Main Camera");
    cam.clearColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    auto floorMesh = MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {20, 0, 20});
    Material floorMat("Lit");
    floorMat.SetColor(Color(0.3f, 0.6f, 0.3f));
    auto& floor = world.Add<MeshRenderer>("Floor");
    floor.mesh = floorMesh.get();
    floor.sharedMaterial = &floorMat;
    cam.GetTransform().Position({0, 5, -6});
    cam.GetTransform().LookAt({0, 0, 2});

    auto& canvas = world.Add<Canvas>("Canvas");
    SceneObject& panelObj = world.Create("Panel", &canvas.Owner());
    auto& panelRect = panelObj.AddComponent<RectTransform>();
    panelRect.sizeDelta = {800, 500};
    auto& panel = panelObj.AddComponent<UIImage>();
    panel.sprite = "panel_rounded";
    panel.type = UIImage::ImageType::Sliced;
    panel.color = Color(0.2f, 0.4f, 0.9f, 1.0f);
    SceneObject& titleObj = world.Create("Title", &panelObj);
    auto& titleRect = titleObj.AddComponent<RectTransform>();
    titleRect.sizeDelta = {700, 200};
    titleRect.AnchoredPosition({0, 100});
    auto& title = titleObj.AddComponent<TextLabel>();
    title.text = "LEVEL 12";
    title.fontSize = 120;
    title.bold = true;
    title.color = Color::White();

    world.Step(1);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host->Renderer().ReadPixels(px, w, h));
    EXPECT_TRUE(host->Renderer().SaveScreenshot(::testing::TempDir() + "/ui_panel.png"));
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 4]; };

    // Screen 270x480 is a quarter of the reference: the panel spans 200x125 px at the centre.
    const uint8_t* inside = at(135 - 80, 240 - 45);
    EXPECT_NEAR(inside[0], 0.2 * 255, 6);
    EXPECT_NEAR(inside[1], 0.4 * 255, 6);
    EXPECT_NEAR(inside[2], 0.9 * 255, 6);
    const uint8_t* outside = at(135, 240 - 100);
    EXPECT_GT(outside[1], outside[2]) << "the green floor shows below the panel";
    // Rounded corner: the very corner of the panel rect is not painted.
    const uint8_t* corner = at(135 - 99, 240 - 62);
    EXPECT_LT(corner[2], 150);

    // The title's area (175x50 px centred 25 px above the middle) holds white glyph pixels
    // on the blue panel, and a fair share of it stays blue between letters.
    int white = 0, blue = 0, total = 0;
    for (int y = 240 + 25 - 25; y < 240 + 25 + 25; ++y) {
        for (int x = 135 - 87; x < 135 + 87; ++x) {
            const uint8_t* p = at(x, y);
            ++total;
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
            if (p[2] > 200 && p[0] < 80) ++blue;
        }
    }
    EXPECT_GT(white, total / 40) << "the text area is not blank";
    EXPECT_GT(blue, total / 4);
    const FrameStats& stats = host->Renderer().LastFrameStats();
    EXPECT_LE(stats.drawCalls, 3u) << "floor, then the whole UI in one call";

    // A new host (a new context) gets the glyphs and sprites drawn so far uploaded again.
    host.reset();
    host = HeadlessHost::Create(world.GetEngine(), 270, 480, error);
    ASSERT_NE(host, nullptr) << error;
    world.Step(1);
    ASSERT_TRUE(host->Renderer().ReadPixels(px, w, h));
    int whiteAgain = 0;
    for (int y = 240; y < 290; ++y) {
        for (int x = 135 - 87; x < 135 + 87; ++x) {
            const uint8_t* p = at(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++whiteAgain;
        }
    }
    EXPECT_EQ(whiteAgain, white);
}

}  // namespace

namespace {

// Once everything has been uploaded and every glyph drawn, a frame of the engine's own
// drawing code (draw lists with opaque, transparent, decal and particle passes, UI layout,
// GL calls) allocates nothing on the heap.
TEST(UIRender, SteadyFramesDoNotAllocate) {
    platform::testing::World world;
    std::string error;
    auto host = HeadlessHost::Create(world.GetEngine(), 135, 240, error);
    if (!host) GTEST_SKIP() << "no off-screen OpenGL context on this machine: " << error;
    auto& cam = world.Add<Camera>("cam");
    cam.GetTransform().Position({0, 3, -6});
    cam.GetTransform().LookAt({0, 0, 0});
    auto box = MeshBuilder::Make(Mesh::PRIMITIVE::BOX);
    Material mat("Lit");
    for (int i = 0; i < 20; ++i) {
        auto& r = world.Add<MeshRenderer>("box");
        r.mesh = box.get();
        r.sharedMaterial = &mat;
        r.GetMaterial().SetColor(Color::HSVToRGB(float(i) / 20.0f, 1, 1));
        r.GetTransform().Position({float(i % 5) - 2.0f, 0, float(i / 5)});
    }
    Material glass("Lit");
    glass.SetColor(Color(1, 1, 1, 0.4f));
    for (int i = 0; i < 3; ++i) {
        auto& r = world.Add<MeshRenderer>("glass");
        r.mesh = box.get();
        r.sharedMaterial = &glass;
        r.GetTransform().Position({float(i) - 1.0f, 1, -1});
    }
    Material shadow("Decal");
    world.Add<DecalProjector>("decal").SetMaterial(&shadow);
    world.Add<ParticleEffect>("sparks").emissionRate = 60.0f;
    auto& canvas = world.Add<Canvas>("Canvas");
    SceneObject& bar = world.Create("Bar", &canvas.Owner());
    bar.AddComponent<RectTransform>().sizeDelta = {600, 80};
    auto& fill = bar.AddComponent<UIImage>();
    fill.sprite = "bar_fill_rounded_green";
    fill.type = UIImage::ImageType::Filled;
    fill.fillMethod = UIImage::FillMethod::Radial360;
    fill.FillAmount(0.6f);
    SceneObject& label = world.Create("Label", &canvas.Owner());
    label.AddComponent<RectTransform>().sizeDelta = {600, 200};
    label.AddComponent<TextLabel>().text = "Coins 1234";
    // Past a particle's lifetime, so the effect's numbers stop growing.
    world.Step(80);
    platform::testing::AllocCounter allocs;
    world.Step(5);
    EXPECT_EQ(allocs.Count(), 0u);
    EXPECT_EQ(host->Renderer().FramesRendered(), 85u);
}

}  // namespace

namespace {

// Particles on a screen-space canvas: drawn by the UI painter in canvas units around their
// element, in the canvas's draw order (a later sibling covers them), and left out of the 3D
// pass.
TEST(UIRender, CanvasParticlesDrawInCanvasUnitsAndCanvasOrder) {
    platform::testing::World world;
    std::string error;
    auto host = HeadlessHost::Create(world.GetEngine(), 270, 480, error);
    if (!host) GTEST_SKIP() << "no off-screen OpenGL context on this machine: " << error;
    auto& cam = world.Add<Camera>("Main Camera");
    cam.clearColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    auto& canvas = world.Add<Canvas>("Canvas");

    auto sparks = [&](const char* name, float x) -> ParticleEffect& {
        SceneObject& o = world.Create(name, &canvas.Owner());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {10, 10};
        rt.AnchoredPosition({x, 0});
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.playOnAwake = false;
        fx.simulationSpace = ParticleEffect::SimulationSpace::Local;
        fx.startSpeed = 0.0f;
        fx.shapeRadius = 0.0f;
        fx.startSize = 160.0f;  // canvas units: 40 px on this quarter-size screen
        fx.startLifetime = 100.0f;
        fx.fadeOut = false;
        fx.startColor = Color(1.0f, 0.1f, 0.1f, 1.0f);
        o.AddComponent<UIParticles>().sprite = "white";
        return fx;
    };
    sparks("Left", -200.0f).Emit(3);
    sparks("Right", 200.0f).Emit(3);
    SceneObject& coverObj = world.Create("Cover", &canvas.Owner());
    auto& coverRect = coverObj.AddComponent<RectTransform>();
    coverRect.sizeDelta = {300, 300};
    coverRect.AnchoredPosition({200, 0});
    coverObj.AddComponent<UIImage>().color = Color(0.1f, 0.2f, 0.9f, 1.0f);

    world.Step(2);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host->Renderer().ReadPixels(px, w, h));
    EXPECT_TRUE(host->Renderer().SaveScreenshot(::testing::TempDir() + "/ui_particles.png"));
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 4]; };
    auto red = [&](int x, int y) { return at(x, y)[0] > 200 && at(x, y)[2] < 60; };

    // Left sparks at canvas x -200: screen x 135 - 50, a 40 px square around it.
    EXPECT_TRUE(red(85, 240));
    EXPECT_TRUE(red(85 - 17, 240 + 17));
    EXPECT_FALSE(red(85 - 24, 240)) << "particle size is in canvas units";
    // Right sparks lie under the later cover image.
    EXPECT_GT(at(185, 240)[2], 200);
    EXPECT_LT(at(185, 240)[0], 60);
    // Nowhere else: the 3D pass did not draw the effects.
    int elsewhere = 0;
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            if (std::abs(x - 85) > 24 || std::abs(y - 240) > 24) elsewhere += red(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
