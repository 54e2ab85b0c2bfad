#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

struct Pixel {
    float r, g, b;
};

// A floor, a red box, a yellow capsule with a blob shadow, a water pool and a decal, seen
// from above and behind like the game's camera; drawn on desktop OpenGL and on OpenGL ES 3.0,
// the phones' API.
class OffscreenRender : public ::testing::TestWithParam<HeadlessHost::Backend> {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        std::string error;
        host_ = HeadlessHost::Create(world_.GetEngine(), kWidth, kHeight, error, GetParam());
        if (!host_) GTEST_SKIP() << "no off-screen OpenGL context on this machine: " << error;

        auto& camObj = world_.Create("Main Camera");
        camObj.Tag("MainCamera");
        camera_ = &camObj.AddComponent<Camera>();
        camera_->clearColor = Color(0.2f, 0.3f, 0.8f, 1.0f);
        camObj.GetTransform().Position({0, 7, -7});
        camObj.GetTransform().LookAt({0, 0, 3});

        auto& light = world_.Add<DirectionalLight>("Sun");
        light.GetTransform().EulerAngles({50, 20, 0});

        plane_ = MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {20, 0, 20}, 4);
        box_ = MeshBuilder::Make(Mesh::PRIMITIVE::BOX, {1, 1, 1});
        capsule_ = MeshBuilder::Make(Mesh::PRIMITIVE::CAPSULE, {1, 2, 1});

        floorMat_ = std::make_unique<Material>("Lit", "floor");
        floorMat_->SetColor(Color(0.55f, 0.55f, 0.55f));
        redMat_ = std::make_unique<Material>("Lit", "red");
        redMat_->SetColor(Color::Red());
        redMat_->SetFloat("_Glossiness", 0.0f);
        yellowMat_ = std::make_unique<Material>("Lit", "yellow");
        yellowMat_->SetColor(Color::Yellow());
        yellowMat_->SetFloat("_Glossiness", 0.0f);
        waterMat_ = std::make_unique<Material>("Water", "water");
        waterMat_->SetColor("_DeepWater", kWater);
        waterMat_->SetColor("_ShallowWater", kWater);
        waterMat_->SetFloat("_Sparkle", 0.0f);
        decalMat_ = std::make_unique<Material>("Decal", "mark");

        floor_ = &Add<MeshRenderer>("Floor", *plane_, *floorMat_, {0, 0, 3});
        Add<MeshRenderer>("RedBox", *box_, *redMat_, kBoxPos);
        auto& guy = Add<SkinnedMeshRenderer>("Guy", *capsule_, *yellowMat_, kCapsulePos);
        guy.blobShadowRadius = 1.1f;
        pool_ = MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {3, 0, 3});
        Add<MeshRenderer>("Water", *pool_, *waterMat_, kWaterPos);
        auto& decal = world_.Add<DecalProjector>("Decal");
        decal.GetTransform().Position(kDecalPos + Vector3(0, 1, 0));
        decal.size = {1.5f, 3.0f, 1.5f};
        decal.SetMaterial(decalMat_.get());
        decalMat_->SetColor("_Tint", Color::Magenta());
        decalMat_->SetTexture("_ShadowTex", nullptr);
    }

    template <class R>
    R& Add(const char* name, Mesh& mesh, Material& mat, Vector3 pos) {
        R& r = world_.Add<R>(name);
        r.mesh = &mesh;
        r.sharedMaterial = &mat;
        r.GetTransform().Position(pos);
        return r;
    }

    bool Render() {
        world_.Step(1);
        return host_->Renderer().ReadPixels(pixels_, w_, h_);
    }

    Pixel At(int x, int y) const {
        EXPECT_TRUE(x >= 0 && y >= 0 && x < w_ && y < h_)
            << "pixel " << x << "," << y << " is off screen";
        x = std::clamp(x, 0, w_ - 1);
        y = std::clamp(y, 0, h_ - 1);
        const uint8_t* p = &pixels_[(size_t(y) * w_ + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Pixel AtWorld(const Vector3& world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        return At(int(s.x), int(s.y));
    }
    static float Luma(Pixel p) { return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b; }

    static constexpr Color kWater{0.1f, 0.45f, 0.9f, 1.0f};
    static constexpr Vector3 kBoxPos{-2.5f, 0.5f, 2.0f};
    static constexpr Vector3 kCapsulePos{2.5f, 1.0f, 2.0f};
    static constexpr Vector3 kWaterPos{0.0f, 0.02f, 6.0f};
    static constexpr Vector3 kDecalPos{0.0f, 0.0f, 1.0f};

    platform::testing::World world_;
    std::unique_ptr<HeadlessHost> host_;
    Camera* camera_ = nullptr;
    MeshRenderer* floor_ = nullptr;
    std::unique_ptr<Mesh> plane_, box_, capsule_, pool_;
    std::unique_ptr<Material> floorMat_, redMat_, yellowMat_, waterMat_, decalMat_;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

TEST_P(OffscreenRender, ObjectsAppearWhereTheCameraProjectsThem) {
    if (GetParam() == HeadlessHost::Backend::EglSurfacelessEs) {
        EXPECT_STREQ(host_->Kind(), "egl-surfaceless-es");
    }
    ASSERT_TRUE(Render());
    ASSERT_EQ(w_, kWidth);
    ASSERT_EQ(h_, kHeight);
    const std::string dir = ::testing::TempDir();
    EXPECT_TRUE(host_->Renderer().SaveScreenshot(dir + "/offscreen_scene.png"));

    const Pixel sky = At(kWidth / 2, kHeight - 2);
    EXPECT_NEAR(sky.r, 0.2f, 0.02f);
    EXPECT_NEAR(sky.g, 0.3f, 0.02f);
    EXPECT_NEAR(sky.b, 0.8f, 0.02f);

    const Pixel box = AtWorld(kBoxPos + Vector3(0, 0.3f, -0.3f));
    EXPECT_GT(box.r, 0.45f);
    EXPECT_LT(box.g, 0.2f);
    EXPECT_LT(box.b, 0.2f);

    const Pixel guy = AtWorld(kCapsulePos + Vector3(0, 0.2f, -0.45f));
    EXPECT_GT(guy.r, 0.45f);
    EXPECT_GT(guy.g, 0.45f);
    EXPECT_LT(guy.b, 0.25f);

    const Pixel water = AtWorld(kWaterPos);
    EXPECT_NEAR(water.r, kWater.r, 0.06f);
    EXPECT_NEAR(water.g, kWater.g, 0.06f);
    EXPECT_NEAR(water.b, kWater.b, 0.06f);

    const Pixel floor = AtWorld({0, 0, -1.5f});
    EXPECT_NEAR(floor.r, floor.g, 0.08f) << "the floor is grey";
    EXPECT_GT(Luma(floor), 0.3f);

    // Blob shadow: the floor just beside the capsule's foot is darker than open floor.
    const Pixel shaded = AtWorld({kCapsulePos.x + 0.5f, 0.0f, kCapsulePos.z});
    const Pixel open = AtWorld({kCapsulePos.x + 0.5f, 0.0f, kCapsulePos.z - 1.5f});
    EXPECT_LT(Luma(shaded), Luma(open) - 0.08f);

    // Decal: magenta projected onto the floor below the projector.
    const Pixel mark = AtWorld(kDecalPos);
    EXPECT_GT(mark.r, mark.g + 0.2f);
    EXPECT_GT(mark.b, mark.g + 0.2f);

    const FrameStats& stats = host_->Renderer().LastFrameStats();
    EXPECT_GE(stats.drawCalls, 5u);
    EXPECT_LE(stats.drawCalls, 8u);
}

TEST_P(OffscreenRender, TransparencyBlendsOverWhatIsBehind) {
    Material ghost("Lit", "ghost");
    ghost.SetColor(Color(1, 1, 1, 0.5f));
    ghost.SetFloat("_Glossiness", 0.0f);
    // On the line of sight to the red box, nearer the camera.
    const Vector3 toBox = (kBoxPos - camera_->GetTransform().Position()).Normalized();
    auto& g = Add<MeshRenderer>("Ghost", *box_, ghost, kBoxPos - toBox * 2.0f);
    g.GetTransform().LocalScale({0.6f, 0.6f, 0.6f});
    ASSERT_TRUE(Render());
    const Pixel p = AtWorld(kBoxPos);
    // Half white over the red box behind it: pink.
    EXPECT_GT(p.r, 0.6f);
    EXPECT_GT(p.g, 0.2f);
    EXPECT_LT(p.g, p.r - 0.15f);
}

TEST_P(OffscreenRender, CrowdDrawCallsDoNotGrowWithItsSize) {
    Material body("Lit", "body");
    FrameStats small, large;
    for (int i = 0; i < 300; ++i) {
        const Vector3 pos =
            i == 0 ? Vector3(0, 1, -1)
                   : Vector3(float(i % 20) * 0.25f - 2.5f, 1.0f, float(i / 20) * 0.3f - 2.0f);
        auto& r = Add<SkinnedMeshRenderer>("Follower", *capsule_, body, pos);
        r.GetTransform().LocalScale({0.3f, 0.3f, 0.3f});
        // Every follower tinted differently through its own material instance.
        r.GetMaterial().SetColor(Color::HSVToRGB(float(i) / 300.0f, 0.8f, 0.9f));
        if (i == 0) {
            ASSERT_TRUE(Render());
            small = host_->Renderer().LastFrameStats();
        }
    }
    ASSERT_TRUE(Render());
    large = host_->Renderer().LastFrameStats();
    EXPECT_EQ(large.drawCalls, small.drawCalls);
    EXPECT_EQ(large.crowdDrawCalls, small.crowdDrawCalls);
    EXPECT_LE(large.crowdDrawCalls, 3u);
    EXPECT_GT(large.instances, small.instances + 250u);
}

TEST_P(OffscreenRender, ParticlesAreDrawnWithTheirColour) {
    auto& fx = world_.Add<ParticleEffect>("Sparks");
    fx.GetTransform().Position({0, 1.5f, 0});
    fx.emissionRate = 0.0f;
    fx.startSpeed = 0.0f;
    fx.shapeRadius = 0.0f;
    fx.startSize = 1.2f;
    fx.fadeOut = false;
    fx.startLifetime = 100.0f;
    fx.StartColor(Color::Green());
    fx.Emit(1);
    ASSERT_TRUE(Render());
    const Pixel p = AtWorld({0, 1.5f, 0});
    EXPECT_GT(p.g, 0.8f);
    EXPECT_LT(p.r, 0.2f);
}

TEST_P(OffscreenRender, ScreenshotIsAPngOfTheFrameSize) {
    ASSERT_TRUE(Render());
    // One file per process: the parameterised copies run side by side under ctest.
    const std::string path =
        ::testing::TempDir() + "/shot_size_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(host_->Screenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    const int w = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const int h = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_FALSE(host_->Renderer().SaveScreenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(world_.Log().Contains(LogLevel::Error, "/nonexistent-dir/x.png"));
}

// Lambert with the sun and ambient kept in range: a white box shows three distinct shades,
// the face turned most to the sun brightest, and none of them burns out to white.
TEST_P(OffscreenRender, BoxFacesReadAsThreeShadesBelowWhite) {
    redMat_->SetColor(Color::White());
    ASSERT_TRUE(Render());
    const float top = Luma(AtWorld(kBoxPos + Vector3(0, 0.5f, 0)));
    const float front = Luma(AtWorld(kBoxPos + Vector3(0, 0, -0.5f)));
    const float side = Luma(AtWorld(kBoxPos + Vector3(0.5f, 0, 0)));
    EXPECT_LT(top, 0.95f);
    EXPECT_GT(top, front + 0.08f);
    EXPECT_GT(front, side + 0.08f);
    EXPECT_GT(side, 0.1f) << "ambient light reaches the faces away from the sun";
}

// The sun's shadow map: the red box darkens the floor on the far side from the sun, the open
// floor stays even (no acne), and without a shadow distance the same spot is lit.
TEST_P(OffscreenRender, MeshesCastTheSunsShadow) {
    // Sun from ahead, so the shadow falls towards the camera where it can be seen.
    DirectionalLight* sun = DirectionalLight::Main();
    ASSERT_NE(sun, nullptr);
    sun->GetTransform().EulerAngles({60, 200, 0});
    floorMat_->SetFloat("_Glossiness", 0.0f);
    const Vector3 inShadow = kBoxPos + Vector3(-0.1f, -0.5f, -0.75f);
    const Vector3 open[] = {{-1.0f, 0, -1.5f}, {1.0f, 0, -0.5f}, {-2.5f, 0, -0.5f}};
    RenderSystem& renderer = host_->Renderer();
    EXPECT_EQ(renderer.ShadowMapSize(), 1024) << "the off-screen default";
    // The map's size changes its texels, not where the shadow falls; sizes out of range clamp.
    const int automatic = renderer.SoftwareRasteriser() ? 512 : 1024;
    const struct {
        int asked, size;
    } rows[] = {{1024, 1024},
                {RenderSystem::kAutoShadowMapSize, automatic},
                {256, 256},
                {1, 64},
                {100000, 4096}};
    float lit = 0.0f;
    for (const auto& row : rows) {
        SCOPED_TRACE("asked for " + std::to_string(row.asked));
        renderer.ShadowMapSize(row.asked);
        ASSERT_TRUE(Render());
        EXPECT_EQ(renderer.LastFrameStats().shadowMapSize, static_cast<uint32_t>(row.size));
        EXPECT_GE(renderer.LastFrameStats().shadowCasterBatches, 1u);
        if (row.size < 512) continue;  // too coarse for the shadow of a 1-unit box
        const float shaded = Luma(AtWorld(inShadow));
        lit = Luma(AtWorld(open[0]));
        EXPECT_LT(shaded, lit * 0.8f);
        for (const Vector3& p : open)
            EXPECT_NEAR(Luma(AtWorld(p)), lit, 0.02f) << "open floor at " << p.x << "," << p.z;
    }

    sun->shadowDistance = 0.0f;
    ASSERT_TRUE(Render());
    EXPECT_NEAR(Luma(AtWorld(inShadow)), lit, 0.02f);
    EXPECT_EQ(host_->Renderer().LastFrameStats().shadowCasterBatches, 0u);
    EXPECT_EQ(host_->Renderer().LastFrameStats().shadowMapSize, 0u);
}

// With both sky colours set the background runs from the horizon colour up to the zenith
// colour; the plain clear colour is what shows without them (see the first test).
TEST_P(OffscreenRender, SkyGradientRunsFromHorizonToZenith) {
    const Color horizon(0.9f, 0.8f, 0.6f, 1.0f), zenith(0.1f, 0.2f, 0.7f, 1.0f);
    camera_->skyHorizonColor = horizon;
    camera_->skyZenithColor = zenith;
    // Looking level: the upper half of the screen is sky above the floor's far edge.
    camera_->GetTransform().Position({0, 1, -7});
    camera_->GetTransform().LookAt({0, 1, 3});
    ASSERT_TRUE(Render());
    const Pixel low = At(kWidth / 2, kHeight / 2 + 4);
    const Pixel high = At(kWidth / 2, kHeight - 1);
    EXPECT_NEAR(low.r, horizon.r, 0.08f);
    EXPECT_NEAR(low.b, horizon.b, 0.08f);
    EXPECT_LT(high.r, low.r - 0.3f);
    EXPECT_GT(high.b, low.b + 0.05f);
    EXPECT_GT(high.r, zenith.r) << "the zenith is straight up, beyond the top of the view";
}

// Edges are multisampled as asked, up to what the context offers: a white box tilted on black
// gets in-between pixels along its slanted edges, which single sampling never gives it.
// Off-screen frames keep 4x by default; "auto" (a window's default) drops it on a software
// rasteriser.
TEST_P(OffscreenRender, EdgesAreSmoothedByMultisampling) {
    GLint offered = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &offered);
    const auto upTo = [offered](int n) {
        return offered >= 2 && n >= 2 ? std::min(int(offered), n) : 1;
    };
    floor_->Enabled(false);
    camera_->clearColor = Color::Black();
    Material white("Unlit", "white");
    white.SetColor(Color::White());
    auto& box = Add<MeshRenderer>("Tilted", *box_, white, {0, 1, 3});
    box.GetTransform().EulerAngles({0, 0, 30});
    box.GetTransform().LocalScale({3, 3, 3});
    RenderSystem& renderer = host_->Renderer();
    // The rest of the fixture is lit, so it has shades of its own: counted once without samples.
    const auto InBetween = [this] {
        int n = 0;
        for (size_t i = 0; i < pixels_.size(); i += 4)
            n += pixels_[i] > 20 && pixels_[i] < 235 && pixels_[i + 2] > 20 && pixels_[i + 2] < 235;
        return n;
    };
    ASSERT_TRUE(Render());
    EXPECT_EQ(renderer.Multisampling(), 4) << "the off-screen default";
    renderer.Multisampling(1);
    ASSERT_TRUE(Render());
    const int single = InBetween();
    const int automatic = renderer.SoftwareRasteriser() ? 1 : upTo(4);
    const struct {
        int asked, samples;
    } rows[] = {{4, upTo(4)}, {0, 1},        {2, upTo(2)}, {RenderSystem::kAutoSamples, automatic},
                {1, 1},       {64, upTo(64)}};
    for (const auto& row : rows) {
        SCOPED_TRACE("asked for " + std::to_string(row.asked));
        renderer.Multisampling(row.asked);
        ASSERT_TRUE(Render());
        const uint32_t samples = renderer.LastFrameStats().samples;
        EXPECT_EQ(samples, static_cast<uint32_t>(row.samples));
        if (samples > 1) {
            EXPECT_GT(InBetween(), single + 20);
        } else {
            EXPECT_EQ(InBetween(), single);
        }
    }
}

// What counts as a rasteriser on the CPU, by the renderer strings drivers report.
TEST(GLDeviceRenderer, SoftwareRasterisersAreKnownByName) {
    const struct {
        const char* renderer;
        bool software;
    } rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Adreno (TM) 640", false},
        {"", false}};
    for (const auto& row : rows)
        EXPECT_EQ(GLDevice::IsSoftwareRenderer(row.renderer), row.software) << row.renderer;
}

}  // namespace

// The context a row runs on prints as its name in test lists, not as the enum's bytes.
namespace platform {
void PrintTo(HeadlessHost::Backend backend, std::ostream* os) {
    *os << (backend == HeadlessHost::Backend::EglSurfacelessEs ? "GLES30" : "Default");
}
}  // namespace platform

namespace {

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenRender,
                         ::testing::Values(HeadlessHost::Backend::Auto,
                                           HeadlessHost::Backend::EglSurfacelessEs),
                         [](const auto& info) {
                             return info.param == HeadlessHost::Backend::EglSurfacelessEs
                                        ? std::string("GLES30")
                                        : std::string("Default");
                         });

}  // namespace

namespace {

TEST(HeadlessHostBackends, SdlOffscreenDriverDrawsToo) {
    platform::testing::World world;
    std::string error;
    auto host = platform::HeadlessHost::Create(world.GetEngine(), 64, 32, error,
                                               platform::HeadlessHost::Backend::SdlOffscreen);
    if (!host) GTEST_SKIP() << "SDL offscreen driver unavailable: " << error;
    EXPECT_STREQ(host->Kind(), "sdl-offscreen");
    auto& cam = world.Add<platform::Camera>("cam");
    cam.clearColor = platform::Color(1, 0.5f, 0, 1);
    world.Step(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(host->Renderer().ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_NEAR(rgba[1], 128, 2);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(platform::Screen::Width(), 64);
}

TEST(HeadlessHostBackends, NoHostMeansNothingIsDrawn) {
    platform::testing::World world;
    world.Add<platform::Camera>("cam");
    world.Step(2);
    auto* rs = world.GetEngine().FindSystem<platform::RenderSystem>();
    if (rs) {
        EXPECT_FALSE(rs->IsAttached());
        EXPECT_EQ(rs->FramesRendered(), 0u);
    }
}

}  // namespace
