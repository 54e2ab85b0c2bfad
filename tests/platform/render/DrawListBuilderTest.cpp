#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshDetail.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Pass = DrawList::Pass;

class DrawListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        camera_ = &world_.Add<Camera>("cam");
        camera_->GetTransform().Position({0, 0, -10});
        box_ = MeshBuilder::Make(Mesh::PRIMITIVE::BOX);
        capsule_ = MeshBuilder::Make(Mesh::PRIMITIVE::CAPSULE, {1, 2, 1});
    }
    template <class R = MeshRenderer>
    R& Add(Mesh& mesh, Material& mat, Vector3 pos) {
        R& r = world_.Add<R>("r");
        r.mesh = &mesh;
        r.sharedMaterial = &mat;
        r.GetTransform().Position(pos);
        return r;
    }
    const DrawList& Build() {
        builder_.Build(*RenderScene::Current(), *camera_, list_);
        return list_;
    }
    std::vector<const DrawList::Batch*> Batches(Pass pass) const {
        std::vector<const DrawList::Batch*> out;
        for (const auto& b : list_.batches) {
            if (b.pass == pass) out.push_back(&b);
        }
        return out;
    }

    platform::testing::World world_;
    Camera* camera_ = nullptr;
    std::unique_ptr<Mesh> box_, capsule_;
    DrawListBuilder builder_;
    DrawList list_;
};

TEST_F(DrawListFixture, CrowdWithOwnColoursIsOneBatch) {
    Material body("Lit");
    for (int i = 0; i < 500; ++i) {
        auto& r = Add<SkinnedMeshRenderer>(*capsule_, body,
                                           {float(i % 25) * 0.2f - 2.5f, 0, float(i / 25) * 0.2f});
        r.GetMaterial().SetColor(Color::HSVToRGB(float(i) / 500.0f, 1, 1));
    }
    Build();
    const auto opaque = Batches(Pass::Opaque);
    ASSERT_EQ(opaque.size(), 1u);
    EXPECT_EQ(opaque[0]->count, 500u);
    EXPECT_TRUE(opaque[0]->crowd);
    // Each instance keeps its own colour: the hue was laid out along the renderers' order.
    for (uint32_t k = 0; k < opaque[0]->count; ++k) {
        const DrawList::Instance& inst = list_.instances[opaque[0]->first + k];
        const Vector3 p = inst.model.GetPosition();
        const int i = int(std::lround((p.x + 2.5f) / 0.2f)) + 25 * int(std::lround(p.z / 0.2f));
        ASSERT_EQ(inst.color, Color::HSVToRGB(float(i) / 500.0f, 1, 1)) << "instance " << k;
    }
    const auto shadows = Batches(Pass::Shadow);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0]->count, 500u);
}

TEST_F(DrawListFixture, DifferentMeshesOrSharedPropertiesSplitBatches) {
    Material a("Lit"), b("Lit"), unlit("Unlit");
    b.SetFloat("_Glossiness", 0.9f);
    Add(*box_, a, {0, 0, 0});
    Add(*box_, a, {1, 0, 0});
    Add(*capsule_, a, {2, 0, 0});
    Add(*box_, b, {-1, 0, 0});
    Add(*box_, unlit, {-2, 0, 0});
    Build();
    const auto opaque = Batches(Pass::Opaque);
    EXPECT_EQ(opaque.size(), 4u);
    uint32_t total = 0;
    for (const auto* batch : opaque)
        total += batch->count;
    EXPECT_EQ(total, 5u);
}

TEST_F(DrawListFixture, TransparentObjectsGoBackToFrontAfterOpaque) {
    Material glass("Lit");
    glass.SetColor(Color(1, 1, 1, 0.5f));
    Material solid("Lit");
    Add(*box_, glass, {0, 0, 2});
    Add(*box_, glass, {0, 0, 8});
    Add(*box_, solid, {3, 0, 0});
    Add(*box_, glass, {0, 0, 5});
    Build();
    const auto clear = Batches(Pass::Transparent);
    // Equal keys merge only when they are neighbours in depth order: here all three are.
    ASSERT_EQ(clear.size(), 1u);
    ASSERT_EQ(clear[0]->count, 3u);
    const float z0 = list_.instances[clear[0]->first].model.GetPosition().z;
    const float z1 = list_.instances[clear[0]->first + 1].model.GetPosition().z;
    const float z2 = list_.instances[clear[0]->first + 2].model.GetPosition().z;
    EXPECT_EQ(z0, 8.0f);
    EXPECT_EQ(z1, 5.0f);
    EXPECT_EQ(z2, 2.0f);
    // Opaque batches come first in the list.
    EXPECT_EQ(list_.batches.front().pass, Pass::Opaque);
    EXPECT_EQ(list_.batches.back().pass, Pass::Transparent);
}

TEST_F(DrawListFixture, InterleavedTransparentMaterialsKeepTheirOrder) {
    Material red("Lit"), blue("Lit");
    red.SetColor(Color(1, 0, 0, 0.5f));
    blue.SetColor(Color(0, 0, 1, 0.5f));
    blue.SetFloat("_Glossiness", 0.7f);
    Add(*box_, red, {0, 0, 9});
    Add(*box_, blue, {0, 0, 6});
    Add(*box_, red, {0, 0, 3});
    Build();
    const auto clear = Batches(Pass::Transparent);
    ASSERT_EQ(clear.size(), 3u) << "merging the two reds would draw one of them out of order";
    EXPECT_EQ(clear[0]->material, &red);
    EXPECT_EQ(clear[1]->material, &blue);
}

TEST_F(DrawListFixture, WhatTheCameraCannotSeeIsCulled) {
    Material m("Lit");
    Add(*box_, m, {0, 0, 0});
    Add(*box_, m, {0, 0, -20});   // behind
    Add(*box_, m, {500, 0, 5});   // far to the side
    Add(*box_, m, {0, 0, 2000});  // past the far plane
    Build();
    ASSERT_EQ(Batches(Pass::Opaque).size(), 1u);
    EXPECT_EQ(Batches(Pass::Opaque)[0]->count, 1u);
    EXPECT_EQ(list_.culled, 3u);
}

TEST_F(DrawListFixture, DisabledAndMeshlessRenderersAreSkipped) {
    Material m("Lit");
    auto& off = Add(*box_, m, {0, 0, 0});
    off.Enabled(false);
    auto& none = world_.Add<MeshRenderer>("none");
    none.sharedMaterial = &m;
    Build();
    EXPECT_TRUE(list_.batches.empty());
    off.Enabled(true);
    Build();
    EXPECT_EQ(list_.batches.size(), 1u);
}

TEST_F(DrawListFixture, DecalsBatchByTextureAndTintPerInstance) {
    Material shadow("Decal");
    auto& guy = Add<SkinnedMeshRenderer>(*capsule_, shadow, {0, 1, 0});
    guy.blobShadowRadius = 0.0f;
    Texture t1("builtin:blob"), t2("builtin:ring");
    for (int i = 0; i < 6; ++i) {
        auto& d = world_.Create("decal", &guy.Owner()).AddComponent<DecalProjector>();
        auto copy = shadow.Copy();
        copy->SetTexture("_ShadowTex", i % 2 ? &t1 : &t2);
        copy->SetColor("_Tint", Color(float(i) / 6.0f, 0, 0, 1));
        d.SetMaterial(std::move(copy));
        d.fadeFactor = 0.5f;
    }
    Build();
    const auto decals = Batches(Pass::Decal);
    ASSERT_EQ(decals.size(), 2u) << "one batch per shadow texture";
    EXPECT_EQ(decals[0]->count + decals[1]->count, 6u);
    EXPECT_TRUE(decals[0]->crowd) << "projected from a character";
    for (const auto& d : list_.decals)
        EXPECT_FLOAT_EQ(d.tint.a, 0.5f);
}

TEST_F(DrawListFixture, ParticlesOfEffectsSharingAMaterialAreOneBatch) {
    for (int i = 0; i < 3; ++i) {
        auto& fx = world_.Add<ParticleEffect>("fx");
        fx.emissionRate = 0;
        fx.Emit(10);
    }
    Build();
    const auto parts = Batches(Pass::Particles);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->count, 30u);
    EXPECT_EQ(list_.particles.size(), 30u);
}

// Spinning pieces (confetti) turn at their own speed, within the effect's largest, from
// their own angle; an effect without spin draws every particle upright.
TEST_F(DrawListFixture, SpinningParticlesTurnAtTheirOwnSpeedOthersStayUpright) {
    auto& still = world_.Add<ParticleEffect>("still");
    still.emissionRate = 0;
    still.Emit(20);
    auto& paper = world_.Add<ParticleEffect>("paper");
    paper.emissionRate = 0;
    paper.startLifetime = 10;
    paper.startSpin = 360;
    paper.Emit(20);
    Build();
    ASSERT_EQ(list_.particles.size(), 40u);
    EXPECT_EQ(std::count_if(list_.particles.begin(), list_.particles.end(),
                            [](const auto& p) { return p.angle == 0.0f; }),
              20);
    // The spinning effect alone, a quarter of a second apart.
    still.DrawnByUI(true);
    Build();
    std::vector<float> before;
    for (const auto& p : list_.particles)
        before.push_back(p.angle);
    ASSERT_EQ(before.size(), 20u);
    paper.Simulate(0.25f);
    Build();
    ASSERT_EQ(list_.particles.size(), 20u);
    int turned = 0;
    for (size_t i = 0; i < 20; ++i) {
        const float step = list_.particles[i].angle - before[i];
        EXPECT_LE(std::fabs(step), 0.25f * 2.0f * 3.14159265f + 1e-4f);
        if (std::fabs(step) > 0.05f) ++turned;
    }
    EXPECT_GT(turned, 10);
    EXPECT_NE(before[0], before[1]);
}

// A Local effect's particles ride with their object into world space; an effect a UI graphic
// draws is left to the UI painter.
TEST_F(DrawListFixture, LocalParticlesFollowTheirObjectAndUIDrawnOnesAreSkipped) {
    auto& fx = world_.Add<ParticleEffect>("local");
    fx.emissionRate = 0;
    fx.startSpeed = 0;
    fx.shapeRadius = 0;
    fx.simulationSpace = ParticleEffect::SimulationSpace::Local;
    fx.Emit(2);
    fx.GetTransform().Position({3, 1, 2});
    Build();
    ASSERT_EQ(list_.particles.size(), 2u);
    for (const auto& p : list_.particles) {
        EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
        EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.z, 2.0f, 1e-5f);
    }
    fx.DrawnByUI(true);
    Build();
    EXPECT_TRUE(list_.particles.empty());
    EXPECT_TRUE(Batches(Pass::Particles).empty());
}

// With a sun, the meshes within reach of the view cast into its shadow map, one batch per
// mesh whatever their materials and also from behind the camera; characters (blob shadows)
// and water never do, nor a renderer told not to, nor what lies far beyond the shadow
// distance.
TEST_F(DrawListFixture, MeshesNearTheViewCastIntoTheSunsMap) {
    auto& sun = world_.Add<DirectionalLight>("sun");
    sun.GetTransform().EulerAngles({50, 20, 0});
    Material red("Lit"), blue("Lit"), water("Water"), body("Lit");
    blue.SetColor(Color::Blue());
    Add(*box_, red, {0, 0, 0});
    Add(*box_, blue, {1, 0, 0});
    Add(*box_, red, {0, 0, -14});
    Add(*box_, water, {2, 0, 0});
    Add<SkinnedMeshRenderer>(*capsule_, body, {-1, 0, 0});
    Add(*box_, red, {0, 0, 500});
    Add(*box_, red, {-1, 1, 0}).castShadows = false;
    Build();
    ASSERT_TRUE(list_.shadowMap);
    EXPECT_EQ(list_.batches.front().pass, Pass::ShadowCaster);
    const auto casters = Batches(Pass::ShadowCaster);
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(casters[0]->count, 3u);
    EXPECT_FALSE(casters[0]->crowd);
    // The one behind the camera casts but is not drawn.
    EXPECT_EQ(list_.culled, 1u);

    sun.shadowDistance = 0.0f;
    Build();
    EXPECT_FALSE(list_.shadowMap);
    EXPECT_TRUE(Batches(Pass::ShadowCaster).empty());
}

// Round meshes far away are drawn with fewer segments, one copy per detail; a crowd shares the
// finest detail any of its members needs, so it stays one batch.
TEST_F(DrawListFixture, SmallRoundMeshesAreDrawnCoarserAndACrowdKeepsOneDetail) {
    auto sphere = MeshBuilder::Make(Mesh::PRIMITIVE::SPHERE, {1, 1, 1}, 32);
    Material prop("Lit"), body("Lit");
    body.SetFloat("_Glossiness", 0.7f);  // its own batch key
    Add(*sphere, prop, {0, 0, -8});      // 2 units away: large on a 1920-pixel screen
    Add(*sphere, prop, {0, 0, 390});     // 400 units away: a few pixels
    Add(*sphere, prop, {1, 0, 390});     // the same detail: the same batch
    Add(*box_, prop, {0, 0, 390});       // not round: as it is
    for (float z : {-8.0f, 190.0f, 390.0f})
        Add<SkinnedMeshRenderer>(*sphere, body, {0.3f, -0.5f, z});
    Build();
    size_t full = 0, coarse = 0;
    for (const auto* b : Batches(Pass::Opaque)) {
        if (b->mesh == box_.get()) continue;
        if (b->material == &body) {
            EXPECT_EQ(b->count, 3u) << "the crowd is one batch";
            EXPECT_EQ(b->mesh, sphere.get()) << "at the detail of its nearest member";
            continue;
        }
        if (b->mesh == sphere.get()) {
            ++full;
            EXPECT_EQ(b->count, 1u);
        } else {
            ++coarse;
            EXPECT_EQ(b->count, 2u);
            EXPECT_LT(b->mesh->TriangleCount(), sphere->TriangleCount() / 4);
        }
    }
    EXPECT_EQ(full, 1u);
    EXPECT_EQ(coarse, 1u);
}

TEST(MeshDetail, SegmentsFollowTheOutlineOnScreen) {
    const struct {
        float radiusPixels;
        int segments, expected;
    } rows[] = {
        {0.0f, 16, 16},   {-3.0f, 16, 16},  {NAN, 16, 16},     {INFINITY, 16, 16}, {0.5f, 16, 6},
        {3.0f, 16, 6},    {7.0f, 16, 6},    {10.0f, 16, 8},    {29.0f, 16, 12},    {30.0f, 16, 16},
        {100.0f, 16, 16}, {100.0f, 64, 24}, {5000.0f, 64, 64}, {0.5f, 4, 4},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MeshDetail::SegmentsFor(row.radiusPixels, row.segments), row.expected)
            << row.radiusPixels << " px, " << row.segments << " segments";
    }
}

TEST(MeshDetail, CopiesAreKeptAndFollowTheirSource) {
    MeshDetail detail;
    auto box = MeshBuilder::Make(Mesh::PRIMITIVE::BOX);
    EXPECT_EQ(&detail.Get(*box, 6), box.get()) << "not round";
    auto capsule = MeshBuilder::Make(Mesh::PRIMITIVE::CAPSULE, {1, 2, 1}, 16);
    EXPECT_EQ(&detail.Get(*capsule, 16), capsule.get()) << "no fewer segments";
    const Mesh& eight = detail.Get(*capsule, 8);
    ASSERT_NE(&eight, capsule.get());
    EXPECT_EQ(eight.segments, 8);
    EXPECT_EQ(eight.size, capsule->size);
    EXPECT_EQ(&detail.Get(*capsule, 8), &eight) << "made once";
    EXPECT_NE(&detail.Get(*capsule, 12), &eight);
    EXPECT_EQ(detail.Size(), 2u);

    // Rebuilt larger: the copy follows.
    capsule->size = {2, 4, 2};
    capsule->Rebuild();
    const Mesh& bigger = detail.Get(*capsule, 8);
    EXPECT_EQ(bigger.size, capsule->size);
    EXPECT_EQ(bigger.segments, 8);

    // Arrays changed by code are no longer the primitive's: drawn as they are.
    auto edited = MeshBuilder::Make(Mesh::PRIMITIVE::SPHERE, {1, 1, 1}, 16);
    edited->indices.resize(edited->indices.size() - 3);
    edited->Apply();
    EXPECT_EQ(&detail.Get(*edited, 8), edited.get());
}

}  // namespace

namespace {

// Opaque batches go from the simplest mesh to the most detailed, whatever the order of the
// renderers or the meshes' addresses.
TEST_F(DrawListFixture, OpaqueBatchesGoFromFewestTrianglesToMost) {
    auto sphere = MeshBuilder::Make(Mesh::PRIMITIVE::SPHERE, {1, 1, 1}, 8);
    auto plane = MeshBuilder::Make(Mesh::PRIMITIVE::PLANE, {1, 0, 1}, 1);
    Material lit("Lit");
    Add(*capsule_, lit, {0, 0, 0});
    Add(*sphere, lit, {1, 0, 0});
    Add(*box_, lit, {-1, 0, 0});
    Add(*plane, lit, {0, -1, 0});
    Add(*sphere, lit, {2, 0, 0});
    Build();
    const auto opaque = Batches(Pass::Opaque);
    ASSERT_EQ(opaque.size(), 4u);
    EXPECT_EQ(opaque[0]->mesh, plane.get());
    EXPECT_EQ(opaque[1]->mesh, box_.get());
    EXPECT_EQ(opaque[2]->mesh, sphere.get());
    EXPECT_EQ(opaque[2]->count, 2u);
    EXPECT_EQ(opaque[3]->mesh, capsule_.get());
}

}  // namespace

namespace {

// What casts into the sun's map without being in view gets the detail the map's texels can
// show, not full detail for lying beside or behind the camera.
TEST_F(DrawListFixture, CastersOutOfViewTakeTheDetailOfTheSunsMap) {
    auto& sun = world_.Add<DirectionalLight>("sun");
    sun.GetTransform().EulerAngles({50, 20, 0});
    auto sphere = MeshBuilder::Make(Mesh::PRIMITIVE::SPHERE, {1, 1, 1}, 32);
    Material lit("Lit");
    Add(*sphere, lit, {0, 0, -14});  // behind the camera
    Build();
    ASSERT_TRUE(list_.shadowMap);
    const auto casters = Batches(Pass::ShadowCaster);
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(list_.culled, 1u);
    const int expected = MeshDetail::SegmentsFor(0.5f / list_.shadowTexelWorld, 32);
    ASSERT_LT(expected, 32);
    EXPECT_EQ(casters[0]->mesh->segments, expected);
}

}  // namespace
