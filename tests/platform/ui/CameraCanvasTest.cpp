#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace {

using platform::Camera;
using platform::Canvas;
using platform::Quaternion;
using platform::Rect;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;
using platform::testing::World;
using uitest::MakeCanvas;
using uitest::MakeElement;

void ExpectRect(const Rect& r, const Rect& e, float tolerance = 0.05f) {
    EXPECT_NEAR(r.x, e.x, tolerance);
    EXPECT_NEAR(r.y, e.y, tolerance);
    EXPECT_NEAR(r.width, e.width, tolerance);
    EXPECT_NEAR(r.height, e.height, tolerance);
}

struct CameraPose {
    const char* name;
    Vector3 position;
    Vector3 euler;
};

// A camera canvas fills the camera's view, so elements land where an overlay would put them
// wherever the camera stands, and screen points convert back through the camera's rays.
TEST(CameraCanvasTest, ElementsAndPointsMatchTheOverlayLayoutWhereverTheCameraIs) {
    const CameraPose poses[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}},
        {"following a crew", {3, 8, -12}, {25, -10, 0}},
        {"turned around", {-4, 1, 30}, {0, 180, 0}},
    };
    for (const CameraPose& pose : poses) {
        for (float s : {1.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << pose.name << " at scale " << s);
            World world;
            world.GetEngine().SetScreenSize(int(1080 * s), int(1920 * s));
            Camera& cam = world.Add<Camera>("cam");
            cam.GetTransform().SetPositionAndRotation(pose.position, Quaternion::Euler(pose.euler));
            Canvas& canvas = MakeCanvas(world, "canvas");
            canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas.worldCamera = &cam;
            canvas.planeDistance = 10.0f;
            ASSERT_EQ(canvas.EventCamera(), &cam);

            RectTransform& rt =
                MakeElement(world, "e", canvas.Owner(),
                            {.pivot = {0, 0}, .position = {100, 50}, .size = {200, 100}});
            ExpectRect(rt.ScreenRect(), {640 * s, 1010 * s, 200 * s, 100 * s});
            // The canvas plane lies planeDistance in front of the camera.
            const Vector3 toCanvas =
                canvas.GetTransform().Position() - cam.GetTransform().Position();
            EXPECT_NEAR(Vector3::Dot(toCanvas, cam.GetTransform().Forward()), 10.0f, 1e-3f);

            Vector2 local;
            ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {740 * s, 1060 * s},
                                                                          &cam, local));
            EXPECT_NEAR(local.x, 100.0f, 0.05f);
            EXPECT_NEAR(local.y, 50.0f, 0.05f);
            EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rt, {645 * s, 1015 * s}, &cam));
            EXPECT_FALSE(
                RectTransform::RectangleContainsScreenPoint(rt, {635 * s, 1015 * s}, &cam));
        }
    }
}

TEST(CameraCanvasTest, MovingTheCameraCarriesTheCanvas) {
    World world;
    Camera& cam = world.Add<Camera>("cam");
    Canvas& canvas = MakeCanvas(world, "canvas");
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    RectTransform& rt = MakeElement(world, "e", canvas.Owner());
    world.Step();
    cam.GetTransform().Position({0, 0, 50});
    world.Step();
    EXPECT_NEAR(rt.GetTransform().Position().z, 50.0f + canvas.planeDistance, 1e-2f);
    ExpectRect(rt.ScreenRect(), {490, 910, 100, 100});
}

TEST(CameraCanvasTest, PlanesBehindTheCameraAreMissed) {
    World world;
    Camera& cam = world.Add<Camera>("cam");
    cam.GetTransform().Position({0, 0, 10});
    // An overlay element lies in the z = 0 plane, behind a camera at z 10 looking along +z.
    Canvas& overlay = MakeCanvas(world, "overlay");
    RectTransform& rt = MakeElement(world, "e", overlay.Owner());
    Vector2 local{1, 1};
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {540, 960}, &cam, local));
    EXPECT_EQ(local, Vector2(1, 1));
    // Without a camera the same point converts on the overlay's own plane.
    EXPECT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {540, 960}, nullptr, local));
    EXPECT_EQ(local, Vector2(0, 0));
}

TEST(CameraCanvasTest, WorldPointsProjectIntoCanvasCoordinates) {
    // Project a world point through the game camera, then express the screen point in the
    // canvas rect: overlay canvases convert without a camera, camera canvases with theirs.
    World world;
    world.GetEngine().SetScreenSize(540, 960);
    Camera& cam = world.Add<Camera>("cam");
    cam.GetTransform().SetPositionAndRotation({0, 5, -10}, Quaternion::Euler(20, 0, 0));
    const Vector3 target{1.5f, 1.0f, 4.0f};
    const Vector3 screen = cam.WorldToScreenPoint(target);

    for (auto mode :
         {Canvas::RenderMode::ScreenSpaceOverlay, Canvas::RenderMode::ScreenSpaceCamera}) {
        SCOPED_TRACE(int(mode));
        Canvas& canvas = MakeCanvas(world, "canvas");
        canvas.renderMode = mode;
        canvas.worldCamera = &cam;
        RectTransform& root = canvas.Owner().AddComponent<RectTransform>();
        Vector2 local;
        const Camera* convertWith = mode == Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : &cam;
        ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(root, {screen.x, screen.y},
                                                                      convertWith, local));
        // Measured from the screen centre in canvas units (scale 0.5 here).
        EXPECT_NEAR(local.x, (screen.x - 270.0f) / 0.5f, 0.05f);
        EXPECT_NEAR(local.y, (screen.y - 480.0f) / 0.5f, 0.05f);
        world.GetEngine().DestroyImmediate(canvas.Owner());
    }
}

}  // namespace
