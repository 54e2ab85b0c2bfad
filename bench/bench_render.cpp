#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

constexpr int kProps = 200;

// A level-like scene: a floor, 200 props of a few kinds, and a crew of `crew` characters,
// each a capsule body with its own tinted material instance, a blob shadow and a decal
// projector, gathered in front of a camera placed like the game's.
struct Scene {
    std::unique_ptr<Mesh> floor, box, cylinder, sphere, body;
    std::vector<std::unique_ptr<Material>> materials;
    Camera* camera = nullptr;

    Material& NewMaterial(const char* shader, Color c) {
        materials.push_back(std::make_unique<Material>(shader));
        materials.back()->SetColor(c);
        return *materials.back();
    }

    void Build(platform::testing::World& world, int crew) {
        Random::Seed(7);
        floor = MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {40, 0, 200}, 8);
        box = MeshBuilder::Make(Mesh::PRIMITIVE::BOX, {1, 1, 1});
        cylinder = MeshBuilder::Make(Mesh::PRIMITIVE::CYLINDER, {0.6f, 2.0f, 0.6f}, 16);
        sphere = MeshBuilder::Make(Mesh::PRIMITIVE::SPHERE, {1, 1, 1}, 16);
        body = MeshBuilder::Make(Mesh::PRIMITIVE::CAPSULE, {0.5f, 1.0f, 0.5f}, 12);

        auto& camObj = world.Create("Main Camera");
        camObj.Tag("MainCamera");
        camera = &camObj.AddComponent<Camera>();
        camera->skyHorizonColor = Color(0.85f, 0.88f, 1.0f);
        camera->skyZenithColor = Color(0.55f, 0.6f, 0.95f);
        camObj.GetTransform().Position({0, 11, -13});
        camObj.GetTransform().LookAt({0, 0, 6});
        world.Add<DirectionalLight>("Sun").GetTransform().EulerAngles({50, 30, 0});

        Material& ground = NewMaterial("Lit", Color(0.55f, 0.6f, 0.65f));
        auto& f = world.Add<MeshRenderer>("Floor");
        f.mesh = floor.get();
        f.sharedMaterial = &ground;
        f.GetTransform().Position({0, 0, 80});

        Mesh* propMeshes[3] = {box.get(), cylinder.get(), sphere.get()};
        Material* propMats[3] = {&NewMaterial("Lit", Color(0.9f, 0.4f, 0.3f)),
                                 &NewMaterial("Lit", Color(0.3f, 0.7f, 0.4f)),
                                 &NewMaterial("Lit", Color(0.9f, 0.8f, 0.3f))};
        for (int i = 0; i < kProps; ++i) {
            auto& r = world.Add<MeshRenderer>("Prop");
            r.mesh = propMeshes[i % 3];
            r.sharedMaterial = propMats[(i / 3) % 3];
            const float side = i % 2 ? 1.0f : -1.0f;
            r.GetTransform().Position(
                {side * Random::Range(4.0f, 12.0f), 0.5f, Random::Range(-5.0f, 120.0f)});
        }

        Material& skin = NewMaterial("Lit", Color::White());
        Material& shadow = NewMaterial("Decal", Color::White());
        shadow.SetColor("_Tint", Color(0.1f, 0.1f, 0.3f, 0.6f));
        const float spread = 0.22f;
        for (int i = 0; i < crew; ++i) {
            // Followers packed in a disc around the crew's centre, like the formation.
            const float a = static_cast<float>(i) * 2.39996f;
            const float r = spread * std::sqrt(static_cast<float>(i));
            auto& guy = world.Add<SkinnedMeshRenderer>("Follower");
            guy.mesh = body.get();
            guy.sharedMaterial = &skin;
            guy.GetMaterial().SetColor(Color::HSVToRGB(Random::Value(), 0.7f, 0.95f));
            guy.blobShadowRadius = 0.35f;
            guy.GetTransform().Position({std::cos(a) * r, 0.5f, 6.0f + std::sin(a) * r});
            auto& decal = world.Create("Shadow", &guy.Owner()).AddComponent<DecalProjector>();
            decal.size = {0.8f, 1.5f, 0.8f};
            decal.SetMaterial(shadow.Copy());
        }
    }
};

// One frame off screen at 1080x1920, or at the second argument's height (9:16): the whole
// frame as a phone would draw it, with 4x multisampling, the sun's shadow map and a sky.
// "cpu_submit_ms" is the engine's side of the frame: building the draw lists and issuing the GL
// calls, minus the time spent inside glDraw*, where llvmpipe shades vertices and bins triangles on
// the calling thread
// ("driver_draw_ms"). glFinish afterwards waits for its rasterising; the real time per
// iteration counts all of it.
void BM_RenderFrame(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int width = height * 9 / 16;
    platform::testing::World world;
    std::string error;
    auto host = HeadlessHost::Create(world.GetEngine(), width, height, error);
    if (!host) {
        state.SkipWithError(("no off-screen OpenGL context: " + error).c_str());
        return;
    }
    Scene scene;
    scene.Build(world, crew);
    world.Step(2);  // warm up: uploads, programs, atlases
    glFinish();
    double cpu = 0.0, build = 0.0, draws = 0.0;
    FrameStats last;
    for (auto _ : state) {
        world.Step(1);
        last = host->Renderer().LastFrameStats();
        cpu += last.SubmitMilliseconds();
        draws += last.drawCallMilliseconds;
        glFinish();
    }
    // The builder alone, outside the GL calls.
    DrawListBuilder builder;
    DrawList list;
    const int reps = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        builder.Build(*RenderScene::Current(), *scene.camera, list);
    build =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        reps;

    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["shadow_caster_batches"] = last.shadowCasterBatches;
    state.counters["msaa_samples"] = last.samples;
    state.counters["crowd_draw_calls"] = last.crowdDrawCalls;
    state.counters["cpu_submit_ms"] = cpu / n;
    state.counters["driver_draw_ms"] = draws / n;
    state.counters["build_ms"] = build;
    state.counters["instances"] = last.instances;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    if (last.crowdDrawCalls > 3) state.SkipWithError("the crowd took more than 3 draw calls");
    if (last.drawCalls > 50) state.SkipWithError("the frame took more than 50 draw calls");
    // Next to the program (build/bin), never in the folder it was started from.
    std::error_code ec;
    const auto dir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    std::string name = "bench_render_";
    name.append(std::to_string(crew)).append("_").append(std::to_string(height)).append(".png");
    host->Renderer().SaveScreenshot((dir / name).string());
}
BENCHMARK(BM_RenderFrame)
    ->Args({30, 1920})
    ->Args({1000, 1920})
    ->Args({30, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Building one camera's draw list without a GPU: culling, grouping and sorting. With a
// second argument of 1 the crew (and its shadows) moved in the last physics step, so each is
// drawn between its step poses, as while running.
void BM_BuildDrawList(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    platform::testing::World world;
    Scene scene;
    scene.Build(world, crew);
    world.Step(1);
    if (state.range(1) != 0) {
        std::vector<SkinnedMeshRenderer*> guys;
        world.GetEngine().FindAll(guys);
        Transform::BeginStep();
        for (SkinnedMeshRenderer* g : guys)
            g->GetTransform().Position(g->GetTransform().Position() + Vector3(0, 0, 0.2f));
        Transform::EndStep();
        Transform::DrawFraction(0.5f);
    }
    DrawListBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.Build(*RenderScene::Current(), *scene.camera, list);
        benchmark::DoNotOptimize(list.batches.data());
    }
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_BuildDrawList)
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
