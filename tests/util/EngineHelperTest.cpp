/*
 * Pins down the exact results of the EngineHelper functions, from transforms, hierarchy walks and
 * component copies to rectangles, number helpers, stored flags, capsules and canvas positions.
 * Tests that need scene objects or the store build their own World first. The small component
 * types declared here exist to give the copy and search functions something with known fields and
 * a known base class. Many expected values record edge cases that callers may depend on, so a
 * change in one is a change in behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "util/EngineHelper.h"

namespace helpertest {

// Holds a field that Tuned inherits but does not declare, so the copy test can tell the two kinds
// apart.
class Base : public platform::Component {
    PLATFORM_OBJECT(Base, platform::Component)
    int inherited = 0;
};
void Base::Reflect(platform::Reflector<Base>& r) {
    r.Field("inherited", &Base::inherited);
}

// The defaults differ from the values the copy test assigns, so a field that was not copied is
// noticed.
class Tuned : public Base {
    PLATFORM_OBJECT(Tuned, Base)
    float speed = 1.0f;
    std::string label = "default";
};
void Tuned::Reflect(platform::Reflector<Tuned>& r) {
    r.Field("speed", &Tuned::speed).Field("label", &Tuned::label);
}

// Has no fields; it only needs a type that the search by type can find.
class Marker : public platform::Component {
    PLATFORM_OBJECT(Marker, platform::Component)
};
void Marker::Reflect(platform::Reflector<Marker>&) {}

}  // namespace helpertest

PLATFORM_REGISTER_TYPE(helpertest::Base)
PLATFORM_REGISTER_TYPE(helpertest::Tuned)
PLATFORM_REGISTER_TYPE(helpertest::Marker)

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

// Compares each axis on its own, so a failure names the axis, and allows for float rounding
// through parent transforms.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(EngineHelper, OptionalSettersReplaceOnlyThePresentComponents) {
    platform::testing::World world;
    SceneObject& parent = world.Create("Parent");
    // The parent's scale and offset make local and world values differ. A setter that mixed up the
    // two spaces would pass under an untouched parent.
    parent.GetTransform().LocalScale(Vector3(2, 4, 1));
    parent.GetTransform().Position(Vector3(10, 0, 0));
    platform::Transform& t = world.Create("Child", &parent).GetTransform();
    t.Position(Vector3(1, 2, 3));

    // An empty optional leaves that axis as it was. The setter returns the same transform it was
    // given, so calls can be chained.
    EXPECT_EQ(&EngineHelper::SetPosition(t, {}, 5.0f), &t);
    ExpectNear(t.Position(), Vector3(1, 5, 3));
    EngineHelper::SetLocalPosition(t, {}, {}, 0.0f);
    EXPECT_EQ(t.LocalPosition().z, 0.0f);
    EXPECT_NEAR(t.LocalPosition().x, -4.5f, 1e-5f);  // (1 - 10) / 2, unchanged
    EngineHelper::SetLocalEulerAngles(t, {}, 90.0f);
    ExpectNear(t.LocalEulerAngles(), Vector3(0, 90, 0));

    // World scale 1 on x under a parent of 2: the local x scale halves, y keeps its world 4.
    EngineHelper::SetLossyScale(t, 1.0f);
    // The child was turned 90 degrees about y just above, yet the expected world scale is still
    // the product per axis: 0.5 * 2, 1 * 4 and 1 * 1.
    ExpectNear(t.LocalScale(), Vector3(0.5f, 1, 1));
    ExpectNear(t.LossyScale(), Vector3(1, 4, 1));
    EngineHelper::SetLossyScale(t, {}, {}, 3.0f);
    ExpectNear(t.LossyScale(), Vector3(1, 4, 3));

    EXPECT_EQ(EngineHelper::Change3(Vector3(1, 2, 3), {}, {}, 9.0f), Vector3(1, 2, 9));
    EXPECT_EQ(EngineHelper::Change2(Vector2(1, 2), 7.0f), Vector2(7, 2));
    EXPECT_EQ(EngineHelper::Change(platform::Color(1, 1, 1, 1), {}, 0.0f, {}, 0.5f),
              platform::Color(1, 0, 1, 0.5f));
}

TEST(EngineHelper, HierarchyWalksAndNames) {
    platform::testing::World world;
    SceneObject& root = world.Create("Root");
    root.Tag("Filter");
    SceneObject& a = world.Create("A", &root);
    SceneObject& a1 = world.Create("A1", &a);
    SceneObject& b = world.Create("B", &root);
    a.Tag("Obstacle");
    a1.Tag("Obstacle");
    b.Tag("Obstacle");
    b.SetActive(false);
    SceneObject& b1 = world.Create("B1", &b);

    // Depth first, a child before its own children; the parent itself is not tested.
    const std::vector<SceneObject*> want = {&a, &a1, &b};
    // B is inactive and is still found, unlike in the layer walk below, which skips it.
    EXPECT_EQ(EngineHelper::FindObjectsWithTag(root.GetTransform(), "Obstacle"), want);
    // A1 carries the tag itself, but the search covers only what lies below the given transform.
    EXPECT_TRUE(EngineHelper::FindObjectsWithTag(a1.GetTransform(), "Obstacle").empty());
    EXPECT_EQ(EngineHelper::FindParentWithTag(a1, "Obstacle"), &a);  // not itself
    EXPECT_EQ(EngineHelper::FindParentWithTag(a1, "Filter"), &root);
    // Tags are compared with case, and running out of parents gives null.
    EXPECT_EQ(EngineHelper::FindParentWithTag(a1, "filter"), nullptr);

    EngineHelper::AssignLayerToHierarchy(root, 9);
    EXPECT_EQ(root.Layer(), 9);
    EXPECT_EQ(a1.Layer(), 9);
    EXPECT_EQ(b.Layer(), 0);  // inactive: skipped with what is under it
    EXPECT_EQ(b1.Layer(), 0);

    // Each "(Clone)" is removed, not just the last: "Guy (Clone)(Clone)" loses both and keeps its
    // space. The match is case-sensitive, and a name made only of the suffix becomes empty.
    const struct {
        const char* name;
        const char* stripped;
    } names[] = {
        {"Guy(Clone)", "Guy"},
        {"Guy (Clone)(Clone)", "Guy "},
        {"Guy(clone)", "Guy(clone)"},
        {"Guy", "Guy"},
        {"(Clone)", ""},
    };
    for (const auto& row : names) {
        a.Name(row.name);
        // The getter runs first because StripCloneFromName overwrites the name that it reads.
        EXPECT_EQ(EngineHelper::GetNameWithoutClone(a), row.stripped) << row.name;
        EngineHelper::StripCloneFromName(a);
        EXPECT_EQ(a.Name(), row.stripped);
    }

    EngineHelper::DisableAllChildren(root.GetTransform());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(a1.ActiveSelf());  // direct children only
    // Ref turns false once its object is destroyed, so it can be tested after the step, when a
    // plain pointer would dangle. A1 goes too, as a child of the destroyed A.
    platform::Ref<SceneObject> aRef = &a, a1Ref = &a1;
    EngineHelper::DestroyAllChildren(root.GetTransform());
    world.Step();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(a1Ref);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(EngineHelper, CopiesOnlyTheFieldsTheExactTypeDeclares) {
    platform::testing::World world;
    helpertest::Tuned& source = world.Add<helpertest::Tuned>("Source");
    source.speed = 4.5f;
    source.label = "fast";
    source.inherited = 7;
    SceneObject& target = world.Create("Target");

    helpertest::Tuned* added = EngineHelper::AddComponent(target, source);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->Owner(), &target);
    EXPECT_EQ(added->speed, 4.5f);
    EXPECT_EQ(added->label, "fast");
    EXPECT_EQ(added->inherited, 0);  // declared by the base: not copied

    helpertest::Base& base = target.AddComponent<helpertest::Base>();
    // The target is a Base and the source a Tuned. Being derived is not enough: the types must
    // match exactly, otherwise the result is null and nothing is written, so the source's 7 does
    // not arrive.
    EXPECT_EQ(EngineHelper::GetCopyOf<helpertest::Base>(base, source), nullptr);
    EXPECT_EQ(base.inherited, 0);

    // An item need not be a Tuned itself, because the lookup goes through the object it sits on.
    // The null entry is skipped and leaves no gap in the result.
    std::vector<platform::Component*> items = {&source, &base, nullptr};
    const std::vector<helpertest::Tuned*> found =
        EngineHelper::GetItemsAsT<helpertest::Tuned>(items);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &source);
    EXPECT_EQ(found[1], added);  // the Tuned on base's object
}

TEST(EngineHelper, FindInterfacesWalksActiveRootsInOrder) {
    platform::testing::World world;
    helpertest::Marker& first = world.Add<helpertest::Marker>("First");
    SceneObject& second = world.Create("Second");
    helpertest::Marker& child = world.Add<helpertest::Marker>("Child", &second);
    // The inactive object is a child of an active root, so this shows that inactive children are
    // left out as well.
    world.Add<helpertest::Marker>("Hidden", &second).Owner().SetActive(false);
    const std::vector<helpertest::Marker*> want = {&first, &child};
    EXPECT_EQ(EngineHelper::FindInterfaces<helpertest::Marker>(), want);
}

TEST(EngineHelper, RectangleRulesGrowExceptContainsWhichShrinks) {
    const Rect r(0, 0, 10, 10);
    // A border of 1 shrinks the area to 1..9 on each axis: 0.5 lies outside, 1.5 inside.
    EXPECT_FALSE(EngineHelper::Contains(r, Vector2(0.5f, 5), 1));
    EXPECT_TRUE(EngineHelper::Contains(r, Vector2(1.5f, 5), 1));
    EXPECT_FALSE(EngineHelper::Contains(r, Vector2(0, 5), 0));  // strict
    // Here the same border widens the range to -1..11, so 0.5 is left alone while -3 and 12 move
    // to the nearest edge.
    EXPECT_EQ(EngineHelper::Clamp2(r, Vector2(0.5f, 5), 1), Vector2(0.5f, 5));
    EXPECT_EQ(EngineHelper::Clamp2(r, Vector2(-3, 12), 1), Vector2(-1, 11));
    // Only x and y are clamped; z passes through as 7.
    EXPECT_EQ(EngineHelper::Clamp3(r, Vector3(20, -5, 7), 0), Vector3(10, 0, 7));
    // Rect takes position and size, so this one spans 2..6 and 3..8 before growing by 1 on every
    // side.
    const Rect e = EngineHelper::Extend(Rect(2, 3, 4, 5), 1);
    EXPECT_EQ(e.xMin(), 1.0f);
    EXPECT_EQ(e.yMin(), 2.0f);
    EXPECT_EQ(e.xMax(), 7.0f);
    EXPECT_EQ(e.yMax(), 9.0f);
    // Corners start at the minimum and go along x first, then up, then back. Callers that index
    // them rely on this order.
    const auto corners = EngineHelper::GetCornerPoints(Rect(1, 2, 3, 4));
    EXPECT_EQ(corners[0], Vector2(1, 2));
    EXPECT_EQ(corners[1], Vector2(4, 2));
    EXPECT_EQ(corners[2], Vector2(4, 6));
    EXPECT_EQ(corners[3], Vector2(1, 6));

    // A fixed seed makes a failing draw repeatable.
    platform::Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        const Vector2 p = EngineHelper::RandomPosition(r, 2);
        EXPECT_TRUE(p.x >= -2 && p.x <= 12 && p.y >= -2 && p.y <= 12) << p.x << "," << p.y;
        // The asked width of 6 exceeds the 4 available, which leaves x no room to move; only y
        // varies.
        const Rect wide = EngineHelper::RandomSubRect(Rect(0, 0, 4, 10), 6, 3);
        EXPECT_EQ(wide.width, 4.0f);  // capped at the full width
        EXPECT_EQ(wide.height, 3.0f);
        EXPECT_NEAR(wide.xMin(), 0.0f, 1e-6f);
        EXPECT_TRUE(wide.yMin() >= 0 && wide.yMax() <= 10.0f + 1e-5f) << wide.yMin();
    }
}

TEST(EngineHelper, NumbersAnglesAndLayerMasks) {
    EXPECT_FLOAT_EQ(EngineHelper::Remap(5, 0, 10, 100, 200), 150);
    // Input outside the source range is extrapolated, not clamped: 20 is twice the range, so 100 +
    // 2 * 100 = 300.
    EXPECT_FLOAT_EQ(EngineHelper::Remap(20, 0, 10, 100, 200), 300);
    EXPECT_FLOAT_EQ(EngineHelper::Remap(5, 10, 0, 0, 1), 0.5f);  // reversed source range
    // The tolerance is held against the squared distance: 0.3 squared is 0.09, below 0.1, while
    // 0.4 squared is 0.16. A tolerance of 0.1 therefore accepts points about 0.316 apart.
    EXPECT_TRUE(EngineHelper::V3Equal(Vector3(0, 0, 0), Vector3(0.3f, 0, 0), 0.1f));
    EXPECT_FALSE(EngineHelper::V3Equal(Vector3(0, 0, 0), Vector3(0.4f, 0, 0), 0.1f));
    EXPECT_TRUE(EngineHelper::RoughlyEqual(1.0f, 1.05f, 0.1f));
    // In float, 1.1 - 1.0 comes out slightly above 0.1, so this does not settle how an exactly
    // equal difference is treated.
    EXPECT_FALSE(EngineHelper::RoughlyEqual(1.0f, 1.1f, 0.1f));
    // The angle is measured in the x-y plane from the x axis; the z of 5 has no effect.
    EXPECT_NEAR(EngineHelper::GetAngleDeg(Vector3(0, 1, 5)), 90.0f, 1e-4f);
    EXPECT_NEAR(EngineHelper::GetAngleRad(Vector3(-1, 0, 0)), 3.1415927f, 1e-6f);
    // Positive angles turn counter-clockwise, taking +x to +y.
    const Vector2 rotated = EngineHelper::RotateDeg(Vector2(1, 0), 90);
    EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
    const Vector2 dir = EngineHelper::CreateVector2AngleDeg(180);
    EXPECT_NEAR(dir.x, -1.0f, 1e-6f);

    // Layer 35 wraps to 3, since 35 - 32 = 3, and so matches bit 3. The last row uses the sign
    // bit, which must count as layer 31 like any other bit.
    const struct {
        int32_t mask, layer;
        bool contains;
    } rows[] = {
        {1 << 8, 8, true},
        {1 << 8, 9, false},
        {0, 0, false},
        {-1, 31, true},
        {1 << 3, 35, true},  // shift counts wrap at 32
        {int32_t(0x80000000u), 31, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EngineHelper::ContainsLayer(row.mask, row.layer), row.contains)
            << row.mask << " " << row.layer;
    EXPECT_EQ(EngineHelper::LayerMaskToInt(1 << 13), 13);
    // With several bits set the highest wins, and an empty mask gives -1, which cannot be confused
    // with layer 0.
    EXPECT_EQ(EngineHelper::LayerMaskToInt((1 << 8) | (1 << 13)), 13);
    EXPECT_EQ(EngineHelper::LayerMaskToInt(1), 0);
    EXPECT_EQ(EngineHelper::LayerMaskToInt(-1), 31);  // read as unsigned
    EXPECT_EQ(EngineHelper::LayerMaskToInt(0), -1);

    std::vector<int> none;
    std::vector<int> one = {4};
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    EXPECT_FALSE(EngineHelper::HasElements<std::vector<int>>(nullptr));
    EXPECT_FALSE(EngineHelper::HasElements(&none));
    EXPECT_TRUE(EngineHelper::HasElements(&one));
    // With a single element the random choice has one possible result.
    EXPECT_EQ(EngineHelper::RandomElement(one), 4);
}

TEST(EngineHelper, StoredBoolsReadOnlyOneAsTrue) {
    platform::testing::World world;
    // With no stored value, the caller's default comes back.
    EXPECT_TRUE(EngineHelper::GetStoredBool("flag", true));
    EXPECT_FALSE(EngineHelper::GetStoredBool("flag", false));
    EngineHelper::SetStoredBool("flag", true);
    EXPECT_EQ(platform::Store::GetInt("flag"), 1);
    platform::Store::SetInt("flag", 2);
    // The key now exists, so the default of true is not used; 2 is not 1 and reads as false.
    EXPECT_FALSE(EngineHelper::GetStoredBool("flag", true));
}

TEST(EngineHelper, CapsuleBoundsAndViewport) {
    platform::testing::World world;
    SceneObject& guy = world.Create("Guy");
    guy.GetTransform().LocalScale(Vector3(2, 3, 1));
    auto& cc = guy.AddComponent<platform::CharacterController>();
    cc.radius = 0.5f;
    cc.height = 2.0f;
    cc.center = Vector3(0, 1, 0.5f);
    Vector3 p1, p2;
    float radius = 0;
    // The position passed in replaces the object's own, which is still at the origin. The scaled
    // centre (0, 3, 0.5) is added to it.
    EngineHelper::GetCapsuleCastData(cc, Vector3(10, 0, 0), p1, p2, radius);
    // radius 0.5 * 2; length 2 * 3 - 2; centre (10, 3, 0.5).
    EXPECT_FLOAT_EQ(radius, 1.0f);
    // The two points are the centres of the end spheres, 4 apart, so they sit 2 below and 2 above
    // the centre height of 3.
    ExpectNear(p1, Vector3(10, 1, 0.5f));
    ExpectNear(p2, Vector3(10, 5, 0.5f));

    SceneObject& a = world.Create("A");
    auto& boxA = a.AddComponent<platform::BoxCollider>();
    SceneObject& b = world.Create("B");
    b.GetTransform().Position(Vector3(5, 0, 0));
    auto& boxB = b.AddComponent<platform::BoxCollider>();
    const std::vector<const platform::Collider*> boxes = {&boxA, &boxB};
    // Default boxes reach 0.5 from their centres, so the union of those at x 0 and x 5 runs from
    // -0.5 to 5.5.
    const platform::Bounds all = EngineHelper::CombineColliderBounds(boxes);
    ExpectNear(all.min(), Vector3(-0.5f, -0.5f, -0.5f));
    ExpectNear(all.max(), Vector3(5.5f, 0.5f, 0.5f));

    auto& cam = world.Add<platform::Camera>("Camera");
    cam.fieldOfView = 90.0f;
    cam.Aspect(0.5f);
    // An aspect of 0 means the camera's own, here 0.5: 20 * 0.5 = 10. The later call passes 2 and
    // gets 20 * 2 = 40.
    const Vector2 own = EngineHelper::CalculateViewportWorldSizeAtDistance(cam, 10, 0);
    EXPECT_NEAR(own.y, 20.0f, 1e-4f);  // 2 * tan(45 degrees) * 10
    EXPECT_NEAR(own.x, 10.0f, 1e-4f);
    const Vector2 given = EngineHelper::CalculateViewportWorldSizeAtDistance(cam, 10, 2);
    EXPECT_NEAR(given.x, 40.0f, 1e-4f);

    // An overlay canvas of scale 2: 100 pixels right of the centre is 50 canvas units.
    platform::Screen::SetSize(1080, 1920);
    // Drops the aspect of 0.5 set above, so the camera follows the new screen size.
    cam.ResetAspect();
    SceneObject& ui = world.Create("Canvas");
    auto& canvas = ui.AddComponent<platform::Canvas>();
    canvas.scaleMode = platform::Canvas::ScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2.0f;
    auto& canvasRect = ui.AddComponent<platform::RectTransform>();
    // The screen centre is (540, 960), so x 640 is 100 pixels to its right; the z of 10 is the
    // distance from the camera. Going to world space and back explains the wider tolerance below.
    const Vector3 world100 = cam.ScreenToWorldPoint(Vector3(640, 960, 10));
    const Vector2 local = EngineHelper::WorldToCanvasPosition(canvas, canvasRect, cam, world100);
    EXPECT_NEAR(local.x, 50.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
}

}  // namespace
