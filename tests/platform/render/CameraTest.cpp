/*
 * Checks the camera's mapping between world and screen, its aspect ratio, the choice of main
 * camera and access to a field through reflection. The fixture tests share a 1000 by 500 screen
 * and a 90 degree field of view, which keeps the expected pixels easy to work out by hand. The
 * last two tests build their own world, since one of them must ask for the main camera before its
 * world exists.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct CameraFixture : ::testing::Test {
    platform::testing::World world;
    Camera* camera = nullptr;
    // Runs before each fixture test, so each starts from the same screen size whatever an earlier
    // one set.
    void SetUp() override {
        Screen::SetSize(1000, 500);
        camera = &world.Add<Camera>("cam");
        camera->fieldOfView = 90.0f;
    }
};

TEST_F(CameraFixture, ProjectsKnownPoints) {
    // fov 90: at depth 10 the screen spans y -10..10 and x -20..20 (aspect 2).
    const struct {
        Vector3 cameraPos;
        Vector3 cameraEuler;
        Vector3 world;
        // Pixels with y growing upwards, and depth along the view direction in z. For the point
        // (10, 5, 20), half the view is 40 wide and 20 high, so x = 500 + 500 * 10 / 40 = 625 and
        // y = 250 + 250 * 5 / 20 = 312.5.
        Vector3 screen;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {500, 250, 10}},
        {{0, 0, 0}, {0, 0, 0}, {20, 0, 10}, {1000, 250, 10}},
        {{0, 0, 0}, {0, 0, 0}, {-20, -10, 10}, {0, 0, 10}},
        {{0, 0, 0}, {0, 0, 0}, {10, 5, 20}, {625, 312.5f, 20}},
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 13}, {500, 250, 10}},
        // Turned to look along +x: +z of the world is now to the camera's left.
        {{0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {500, 250, 10}},
        {{0, 0, 0}, {0, 90, 0}, {10, 0, 10}, {250, 250, 10}},
        // Looking down from above.
        {{0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {500, 250, 10}},
        {{0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {500, 375, 10}},
        // Behind the camera: negative depth.
        {{0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {500, 250, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "world " << c.world.x << "," << c.world.y << ","
                                          << c.world.z << " euler y " << c.cameraEuler.y);
        camera->GetTransform().Position(c.cameraPos);
        camera->GetTransform().EulerAngles(c.cameraEuler);
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        ExpectNear(s, c.screen, 1e-2f);
        // The depth in s makes the projection reversible, and this must hold for the point behind
        // the camera too.
        ExpectNear(camera->ScreenToWorldPoint(s), c.world, 1e-3f);
    }
}

TEST_F(CameraFixture, MatricesAgreeWithProjection) {
    camera->GetTransform().Position({3, 4, -5});
    camera->GetTransform().EulerAngles({20, 30, 0});
    const Vector3 p(4, 2, 6);
    // Normalized coordinates run from -1 to 1 across the view, so halving and adding 0.5 before
    // scaling by the screen size must give the same pixel as the direct call.
    const Vector3 ndc = camera->ViewProjectionMatrix().MultiplyPoint(p);
    const Vector3 s = camera->WorldToScreenPoint(p);
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1000.0f, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 500.0f, s.y, 1e-2f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(CameraFixture, ScreenRayStartsOnNearPlaneThroughPixel) {
    camera->GetTransform().Position({0, 5, 0});
    camera->GetTransform().EulerAngles({45, 0, 0});
    const Ray centre = camera->ScreenPointToRay({500, 250, 0});
    ExpectNear(centre.direction, camera->GetTransform().Forward(), 1e-5f);
    // Only the central ray meets the near plane at exactly the near distance. Towards a corner,
    // with half extents of 2 and 1 times that distance, the origin would be sqrt(6) times as far
    // away.
    EXPECT_NEAR(Vector3::Distance(centre.origin, {0, 5, 0}), camera->nearClipPlane, 1e-4f);
    const Ray corner = camera->ScreenPointToRay({1000, 500, 0});
    // Every point along the ray must project back to the pixel it was cast from, so the distance
    // of 12 is arbitrary.
    const Vector3 hit = corner.GetPoint(12.0f);
    const Vector3 back = camera->WorldToScreenPoint(hit);
    EXPECT_NEAR(back.x, 1000.0f, 0.05f);
    EXPECT_NEAR(back.y, 500.0f, 0.05f);
}

TEST_F(CameraFixture, AspectFollowsScreenUnlessOverridden) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    EXPECT_EQ(camera->PixelWidth(), 1000);
    EXPECT_EQ(camera->PixelHeight(), 500);
    // An explicit aspect outlasts a change of screen size.
    camera->Aspect(0.5f);
    Screen::SetSize(300, 300);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // A rejected value logs an error and leaves the earlier override in place.
    camera->Aspect(-1.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "aspect ratio must be a positive number"));
    // After the reset the ratio comes from the current 300 by 300 screen, giving 1 and not the
    // initial 2.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
}

// Walks one pair of cameras through tagging, disabling, deactivation and destruction; each step
// builds on the state left by the one before.
TEST(CameraMain, PrefersTaggedThenFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    platform::testing::World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = world.Add<Camera>("first");
    Camera& tagged = world.Add<Camera>("tagged");
    EXPECT_EQ(Camera::Main(), &first);
    EXPECT_EQ(Camera::Tagged(), nullptr);
    tagged.Owner().Tag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    EXPECT_EQ(Camera::Tagged(), &tagged);
    tagged.Enabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // The tagged camera is still disabled here, so no candidate remains.
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged.Enabled(true);
    EXPECT_EQ(Camera::Main(), &tagged);
    // The first camera is still inactive, so destroying the tagged one leaves nothing to fall back
    // on.
    world.GetEngine().DestroyImmediate(tagged.Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraReflection, FieldOfViewIsReflected) {
    const TypeInfo* type = TypeRegistry::Find("platform::Camera");
    ASSERT_NE(type, nullptr);
    const FieldInfo* fov = type->FindField("fieldOfView");
    ASSERT_NE(fov, nullptr);
    // The float kind is what justifies the cast to float* below, where a write through the
    // reflected address must reach the member itself.
    EXPECT_EQ(fov->type->kind, FieldKind::Float);
    platform::testing::World world;
    Camera& cam = world.Add<Camera>("cam");
    *static_cast<float*>(FieldAddress(cam, *fov)) = 70.0f;
    EXPECT_FLOAT_EQ(cam.fieldOfView, 70.0f);
}

}  // namespace
