/*
 * Exercises four small scene components through the engine's own stepping instead of calling their
 * hooks directly. The lifecycle test counts wired events over one object's life, the follower test
 * compares a projected world point with a UI position, and the gizmo test follows boxes from the
 * overlay into the draw list. Setup comes first and World::Step then lets the components act, so
 * results are read only after a step or an immediate destruction. Table rows get a fresh world
 * each, which keeps one row's objects out of the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/RenderScene.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "util/BoxColliderGizmo.h"
#include "util/LifecycleCallbacks.h"
#include "util/SimpleGizmo.h"
#include "util/UIScreenFromWorldTarget.h"

namespace {

using platform::DebugOverlay;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST(LifecycleCallbacks, EachEventFiresAtItsOwnMomentOnly) {
    using Field = platform::WiredEvent LifecycleCallbacks::*;
    // Enable counts 2 because it fires on activation and again on Enabled(true); disable counts 2
    // because it fires on Enabled(false) and again when the enabled object is destroyed. Awake,
    // start and destroy happen once however often the component is toggled.
    const struct {
        const char* name;
        Field field;
        int calls;  // over create, start, disable, enable, destroy
    } rows[] = {
        {"awake", &LifecycleCallbacks::OnAwakeCallback, 1},
        {"enable", &LifecycleCallbacks::OnEnableCallback, 2},
        {"start", &LifecycleCallbacks::OnStartCallback, 1},
        {"disable", &LifecycleCallbacks::OnDisableCallback, 2},
        {"destroy", &LifecycleCallbacks::OnDestroyCallback, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::testing::World world;
        Counter counter;
        SceneObject& object = world.Create("Hooks");
        object.SetActive(false);  // so the events can be wired before the object wakes
        LifecycleCallbacks& hooks = object.AddComponent<LifecycleCallbacks>();
        (hooks.*row.field).AddListener(&counter, &Counter::Hit);
        object.SetActive(true);
        // Start needs a step after activation; without it the "start" row would stay at 0.
        world.Step();
        hooks.Enabled(false);
        hooks.Enabled(true);
        // Immediate destruction delivers the last disable and destroy events before the count is
        // read, with no further step.
        world.GetEngine().DestroyImmediate(object);
        EXPECT_EQ(counter.calls, row.calls);
    }
}

// A 1080 by 1920 screen with a main camera, a canvas holding one label with the follower on it,
// and a separate target object. The target is not assigned here, so a test can also watch the
// follower idle.
struct ScreenRig {
    platform::testing::World world;
    platform::Camera* cam = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::RectTransform* rect = nullptr;
    UIScreenFromWorldTarget* follower = nullptr;
    SceneObject* target = nullptr;

    explicit ScreenRig(float scaleFactor) {
        platform::Screen::SetSize(1080, 1920);
        cam = &world.Add<platform::Camera>("Main");
        cam->Owner().Tag("MainCamera");
        SceneObject& ui = world.Create("Canvas");
        canvas = &ui.AddComponent<platform::Canvas>();
        // A constant pixel size makes the canvas scale exactly the given factor, independent of
        // the screen size.
        canvas->scaleMode = platform::Canvas::ScaleMode::ConstantPixelSize;
        canvas->constantScaleFactor = scaleFactor;
        SceneObject& label = world.Create("Label", &ui);
        rect = &label.AddComponent<platform::RectTransform>();
        // A recognisable starting position: if it is still (7, 7) later, the follower has not
        // written to the rect.
        rect->AnchoredPosition(Vector2(7, 7));
        follower = &label.AddComponent<UIScreenFromWorldTarget>();
        target = &world.Create("Target");
    }
    // A world point that projects `dx` pixels right of the screen centre, 10 units ahead.
    Vector3 RightOfCentre(float dx) const {
        // The centre of the screen is (540, 960), so dx = 100 asks for the world point behind
        // pixel (640, 960).
        return cam->ScreenToWorldPoint(Vector3(540 + dx, 960, 10));
    }
};

TEST(UIScreenFromWorldTarget, PlacesTheRectFromTheScreenCentreInCanvasUnits) {
    // With scale 2, 100 pixels become 100 / 2 = 50 canvas units. The screen offset (5, -3) is
    // added after that division, giving (55, -3), and its z of 99 has no effect. In the last row
    // the world offset moves the point from 10 to 40 units ahead, still on the camera's axis.
    const struct {
        float scale;
        float dx;
        Vector3 worldOffset;
        Vector3 screenOffset;
        Vector2 want;
    } rows[] = {
        {1, 0, {}, {}, {0, 0}},
        {2, 100, {}, {}, {50, 0}},
        {2, 100, {}, {5, -3, 99}, {55, -3}},
        {1, 0, {0, 0, 30}, {}, {0, 0}},  // straight ahead stays at the centre
    };
    for (const auto& row : rows) {
        ScreenRig rig(row.scale);
        rig.follower->target = &rig.target->GetTransform();
        rig.follower->worldOffset = row.worldOffset;
        rig.follower->screenOffset = row.screenOffset;
        rig.target->GetTransform().Position(rig.RightOfCentre(row.dx));
        rig.world.Step();
        const Vector2 got = rig.rect->AnchoredPosition();
        // The point goes from screen to world and back in floats, so a small tolerance is needed.
        EXPECT_NEAR(got.x, row.want.x, 1e-2f) << row.scale << " " << row.dx;
        EXPECT_NEAR(got.y, row.want.y, 1e-2f) << row.scale << " " << row.dx;
        // The rig never sets these two references; the follower has to find its own rect and the
        // canvas above it.
        EXPECT_EQ(rig.follower->rect.Get(), rig.rect);
        EXPECT_EQ(rig.follower->canvas.Get(), rig.canvas);
    }

    // With no target the follower must leave the rect where it was, even over several steps.
    ScreenRig idle(1);
    idle.world.Step(3);
    EXPECT_EQ(idle.rect->AnchoredPosition(), Vector2(7, 7));
}

TEST(Gizmos, DrawBoxesOnlyWhileTheOverlayIsOn) {
    platform::testing::World world;
    platform::Screen::SetSize(1080, 1920);
    platform::Camera& cam = world.Add<platform::Camera>("Camera");
    cam.GetTransform().Position(Vector3(0, 0, -10));
    SimpleGizmo& simple = world.Add<SimpleGizmo>("Simple");
    simple.GetTransform().Position(Vector3(1, 0, 0));
    SceneObject& area = world.Create("Area");
    auto& box = area.AddComponent<platform::BoxCollider>();
    box.center = Vector3(0, 1, 0);
    box.size = Vector3(2, 2, 4);
    BoxColliderGizmo& boxGizmo = area.AddComponent<BoxColliderGizmo>();
    boxGizmo.color = platform::Color(1, 0, 0, 0.5f);
    // Of the four gizmos only two may draw at first: this one waits to be selected, and the one on
    // "NoCollider" has no box to show.
    SceneObject& picked = world.Create("Picked");
    picked.AddComponent<platform::BoxCollider>();
    picked.AddComponent<BoxColliderGizmo>().OnSelectedOnly = true;
    world.Create("NoCollider").AddComponent<BoxColliderGizmo>();

    world.Step();
    EXPECT_TRUE(DebugOverlay::Boxes().empty());

    DebugOverlay::Enabled(true);
    world.Step();
    ASSERT_EQ(DebugOverlay::Boxes().size(), 2u);
    const DebugOverlay::Box& unit = DebugOverlay::Boxes()[0];
    EXPECT_EQ(unit.size, Vector3::One());  // defaults: a unit cube on the object
    EXPECT_EQ(unit.center, Vector3::Zero());
    EXPECT_EQ(unit.localToWorld.GetPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(unit.color, platform::Color::White());
    const DebugOverlay::Box& collider = DebugOverlay::Boxes()[1];
    EXPECT_EQ(collider.center, Vector3(0, 1, 0));
    EXPECT_EQ(collider.size, Vector3(2, 2, 4));
    EXPECT_EQ(collider.color, platform::Color(1, 0, 0, 0.5f));

    // The boxes reach the draw list as one blended batch, each box placed and sized.
    platform::DrawListBuilder builder;
    platform::DrawList list;
    builder.Build(*platform::RenderScene::Current(), cam, list);
    ASSERT_FALSE(list.batches.empty());
    const platform::DrawList::Batch& last = list.batches.back();
    EXPECT_EQ(last.pass, platform::DrawList::Pass::Transparent);
    ASSERT_EQ(last.count, 2u);
    // The second instance of the batch is the collider's box, in the same order as in the
    // overlay's list.
    const platform::DrawList::Instance& drawn = list.instances[last.first + 1];
    EXPECT_EQ(drawn.model.GetPosition(), Vector3(0, 1, 0));
    // The model matrix maps a unit cube onto the box: corner (0.5, 0.5, 0.5) times size (2, 2, 4)
    // is (1, 1, 2), and adding the centre (0, 1, 0) gives (1, 2, 2).
    EXPECT_EQ(drawn.model.MultiplyPoint3x4(Vector3(0.5f, 0.5f, 0.5f)), Vector3(1, 2, 2));
    EXPECT_EQ(drawn.color, platform::Color(1, 0, 0, 0.5f));

    DebugOverlay::Select(&picked);
    world.Step();
    EXPECT_EQ(DebugOverlay::Boxes().size(), 3u);

    DebugOverlay::Enabled(false);
    world.Step();
    EXPECT_TRUE(DebugOverlay::Boxes().empty());
    // The list from the earlier build is reused, so this also shows that Build drops old batches.
    // Nothing else in the scene is drawn.
    builder.Build(*platform::RenderScene::Current(), cam, list);
    EXPECT_TRUE(list.batches.empty());
}

}  // namespace
