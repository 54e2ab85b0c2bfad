/*
 * Reads a value from an engine object, changes part of it and writes it back, or computes a new
 * value and returns it. The transform setters share one pattern: fetch the whole vector, swap in
 * the given components through Replace, assign the result. Searches and layer changes over a
 * hierarchy recurse through file-local functions, and the degree versions of the angle helpers
 * convert and hand over to the radian ones. No state is kept here; stored flags go to Store and
 * destruction to the current Engine.
 */
#include "util/EngineHelper.h"

#include <bit>
#include <cmath>

#include "platform/math/MathFunctions.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// The optional is tested, not the number in it, so a given 0 counts: (1, 2, 3) with only y = 0
// becomes (1, 0, 3).
Vector3 Replace(Vector3 v, EngineHelper::Opt x, EngineHelper::Opt y, EngineHelper::Opt z) {
    if (x) v.x = *x;
    if (y) v.y = *y;
    if (z) v.z = *z;
    return v;
}

// Lower bound first, so a range turned inside out by a negative distance gives its lower end.
float ClampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// Only the world pose is taken over; the scale of `transform` is left as it is.
void EngineHelper::CopyPositionAndRotatationFrom(Transform& transform, const Transform& source) {
    transform.SetPositionAndRotation(source.Position(), source.Rotation());
}

void EngineHelper::CopyLocalPositionAndRotatationFrom(Transform& transform,
                                                      const Transform& source) {
    transform.SetLocalPositionAndRotation(source.LocalPosition(), source.LocalRotation());
}

EngineHelper::Transform& EngineHelper::SetPosition(Transform& transform, Opt x, Opt y, Opt z) {
    transform.Position(Replace(transform.Position(), x, y, z));
    return transform;
}

EngineHelper::Transform& EngineHelper::SetLocalPosition(Transform& transform, Opt x, Opt y, Opt z) {
    transform.LocalPosition(Replace(transform.LocalPosition(), x, y, z));
    return transform;
}

EngineHelper::Transform& EngineHelper::SetLocalScale(Transform& transform, Opt x, Opt y, Opt z) {
    transform.LocalScale(Replace(transform.LocalScale(), x, y, z));
    return transform;
}

EngineHelper::Transform& EngineHelper::SetLossyScale(Transform& transform, Opt x, Opt y, Opt z) {
    // Read before the local scale is overwritten, so that components not given keep their present
    // world size.
    const Vector3 target = Replace(transform.LossyScale(), x, y, z);
    // With a local scale of one, the world scale that remains is what the parents contribute.
    // Under a parent scaled by 2, a target x of 10 reads an inherited 2 and ends with a local x of
    // 5.
    transform.LocalScale(Vector3::One());
    const Vector3 inherited = transform.LossyScale();
    transform.LocalScale(
        Vector3(target.x / inherited.x, target.y / inherited.y, target.z / inherited.z));
    return transform;
}

EngineHelper::Transform& EngineHelper::SetEulerAngles(Transform& transform, Opt x, Opt y, Opt z) {
    transform.EulerAngles(Replace(transform.EulerAngles(), x, y, z));
    return transform;
}

EngineHelper::Transform& EngineHelper::SetLocalEulerAngles(Transform& transform, Opt x, Opt y,
                                                           Opt z) {
    transform.LocalEulerAngles(Replace(transform.LocalEulerAngles(), x, y, z));
    return transform;
}

EngineHelper::Transform& EngineHelper::DestroyAllChildren(Transform& transform) {
    platform::Engine& engine = platform::Engine::Current();
    // Destroyed children stay attached until the end of the frame, so the count does not shrink
    // during the loop and the rising index reaches each of them. Code that runs later in the same
    // frame still sees them.
    for (size_t i = 0; i < transform.ChildCount(); ++i)
        engine.Destroy(transform.GetChild(i).Owner());
    return transform;
}

// Switches off the direct children only; deeper objects keep their own active flag and become
// inactive through their parent.
EngineHelper::Transform& EngineHelper::DisableAllChildren(Transform& transform) {
    for (size_t i = 0; i < transform.ChildCount(); ++i)
        transform.GetChild(i).Owner().SetActive(false);
    return transform;
}

platform::SceneObject* EngineHelper::FindParentWithTag(const SceneObject& childObject,
                                                       std::string_view tag) {
    for (SceneObject* o = childObject.Parent(); o; o = o->Parent()) {
        if (o->CompareTag(tag)) return o;
    }
    return nullptr;
}

namespace {

// One list is passed down the whole recursion, which gives the parent-before-children order.
// `parent` itself is not tested, and inactive objects are included because nothing here checks for
// them.
void CollectTagged(const platform::SceneObject& parent, std::string_view tag,
                   std::vector<platform::SceneObject*>& out) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        platform::SceneObject& child = parent.Child(i);
        if (child.CompareTag(tag)) out.push_back(&child);
        CollectTagged(child, tag, out);
    }
}

void AssignLayer(platform::SceneObject& object, int32_t layer) {
    // Tested before the layer is set, so an inactive starting object leaves the whole hierarchy
    // unchanged, and an inactive branch keeps its old layers.
    if (!object.ActiveInHierarchy()) return;
    object.Layer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        AssignLayer(object.Child(i), layer);
}

}  // namespace

std::vector<platform::SceneObject*> EngineHelper::FindObjectsWithTag(const Transform& parent,
                                                                     std::string_view tag) {
    std::vector<SceneObject*> out;
    CollectTagged(parent.Owner(), tag, out);
    return out;
}

void EngineHelper::AssignLayerToHierarchy(SceneObject& object, int32_t layer) {
    AssignLayer(object, layer);
}

void EngineHelper::StripCloneFromName(SceneObject& object) {
    object.Name(GetNameWithoutClone(object));
}

std::string EngineHelper::GetNameWithoutClone(const SceneObject& object) {
    const std::string& name = object.Name();
    const size_t at = name.find("(Clone)");
    // Everything from the marker on is dropped, so "Orc(Clone)(Clone)" gives "Orc"; a space before
    // the marker stays in the name.
    return at == std::string::npos ? name : name.substr(0, at);
}

platform::Vector2 EngineHelper::Change2(Vector2 vector, Opt x, Opt y) {
    if (x) vector.x = *x;
    if (y) vector.y = *y;
    return vector;
}

platform::Vector3 EngineHelper::Change3(Vector3 vector, Opt x, Opt y, Opt z) {
    return Replace(vector, x, y, z);
}

platform::Vector4 EngineHelper::Change4(Vector4 vector, Opt x, Opt y, Opt z, Opt w) {
    if (x) vector.x = *x;
    if (y) vector.y = *y;
    if (z) vector.z = *z;
    if (w) vector.w = *w;
    return vector;
}

platform::Color EngineHelper::Change(Color color, Opt r, Opt g, Opt b, Opt a) {
    if (r) color.r = *r;
    if (g) color.g = *g;
    if (b) color.b = *b;
    if (a) color.a = *a;
    return color;
}

platform::Color EngineHelper::ChangeAlpha(Color color, float a) {
    color.a = a;
    return color;
}

// Standard rotation matrix: a positive angle turns x towards y, so (1, 0) by a quarter turn gives
// (0, 1). The length is kept.
platform::Vector2 EngineHelper::RotateRad(Vector2 v, float angleRad) {
    const float c = std::cos(angleRad);
    const float s = std::sin(angleRad);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

platform::Vector2 EngineHelper::RotateDeg(Vector2 v, float angleDeg) {
    return RotateRad(v, angleDeg * platform::Math::kDeg2Rad);
}

platform::Vector2 EngineHelper::CreateVector2AngleRad(float angleRad) {
    return Vector2(std::cos(angleRad), std::sin(angleRad));
}

platform::Vector2 EngineHelper::CreateVector2AngleDeg(float angleDeg) {
    return CreateVector2AngleRad(angleDeg * platform::Math::kDeg2Rad);
}

// The result lies between -pi and pi, so directions with a negative y give negative angles: (0,
// -1) gives -pi/2, not 3pi/2.
float EngineHelper::GetAngleRad(Vector3 vector) {
    return std::atan2(vector.y, vector.x);
}

float EngineHelper::GetAngleDeg(Vector3 vector) {
    return GetAngleRad(vector) * platform::Math::kRad2Deg;
}

// For a distance d, pass d * d as the tolerance: 0.01 accepts points less than 0.1 apart. The
// comparison is strict, so a tolerance of 0 rejects even identical vectors.
bool EngineHelper::V3Equal(Vector3 a, Vector3 b, float tolerancy) {
    return (a - b).SqrMagnitude() < tolerancy;
}

platform::Vector2 EngineHelper::RandomPosition(Rect rect, float e) {
    const float x = platform::Random::Range(rect.xMin() - e, rect.xMax() + e);
    const float y = platform::Random::Range(rect.yMin() - e, rect.yMax() + e);
    return Vector2(x, y);
}

platform::Rect EngineHelper::RandomSubRect(Rect rect, float width, float height) {
    // The size is cut to the rectangle first, so the range for the centre below cannot turn inside
    // out. In a rectangle 10 wide starting at 0, a width of 4 puts the centre between 2 and 8; a
    // width of 15 becomes 10 and leaves only the centre 5.
    const float w = std::fmin(rect.width, width);
    const float h = std::fmin(rect.height, height);
    const float cx = platform::Random::Range(rect.xMin() + w * 0.5f, rect.xMax() - w * 0.5f);
    const float cy = platform::Random::Range(rect.yMin() + h * 0.5f, rect.yMax() - h * 0.5f);
    return Rect(cx - w * 0.5f, cy - h * 0.5f, w, h);
}

platform::Vector2 EngineHelper::Clamp2(Rect rect, Vector2 position, float e) {
    return Vector2(ClampTo(position.x, rect.xMin() - e, rect.xMax() + e),
                   ClampTo(position.y, rect.yMin() - e, rect.yMax() + e));
}

// Clamps x and y through Clamp2 and passes z through untouched.
platform::Vector3 EngineHelper::Clamp3(Rect rect, Vector3 position, float e) {
    const Vector2 xy = Clamp2(rect, Vector2(position.x, position.y), e);
    return Vector3(xy.x, xy.y, position.z);
}

platform::Rect EngineHelper::Extend(Rect rect, float e) {
    return Rect::MinMaxRect(rect.xMin() - e, rect.yMin() - e, rect.xMax() + e, rect.yMax() + e);
}

// The sign of `e` works against that of Extend and Clamp2. For x from 0 to 10, e = 1 accepts
// values between 1 and 9, and e = -1 those between -1 and 11; the borders themselves are outside.
bool EngineHelper::Contains(Rect rect, Vector2 position, float e) {
    return position.x > rect.xMin() + e && position.y > rect.yMin() + e &&
           position.x < rect.xMax() - e && position.y < rect.yMax() - e;
}

std::array<platform::Vector2, 4> EngineHelper::GetCornerPoints(Rect rect) {
    return {Vector2(rect.xMin(), rect.yMin()), Vector2(rect.xMax(), rect.yMin()),
            Vector2(rect.xMax(), rect.yMax()), Vector2(rect.xMin(), rect.yMax())};
}

bool EngineHelper::GetStoredBool(std::string_view key, bool defaultValue) {
    // Only an exact 1 reads as true; any other stored number, such as 2, reads as false.
    return platform::Store::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void EngineHelper::SetStoredBool(std::string_view key, bool value) {
    platform::Store::SetInt(key, value ? 1 : 0);
}

bool EngineHelper::ContainsLayer(int32_t mask, int32_t layer) {
    const uint32_t bit = uint32_t(1) << (uint32_t(layer) & 31u);
    // Adding a bit that is already set changes nothing, so equality means the layer is in the
    // mask: 5 contains layer 2 (5 | 4 = 5) but not layer 1 (5 | 2 = 7).
    return uint32_t(mask) == (uint32_t(mask) | bit);
}

int32_t EngineHelper::LayerMaskToInt(int32_t mask) {
    // The bit width is one more than the index of the highest set bit: mask 10 is binary 1010,
    // width 4, layer 3. The unsigned cast lets a mask with the top bit set, which is negative as
    // int32_t, give 31.
    return int32_t(std::bit_width(uint32_t(mask))) - 1;
}

void EngineHelper::GetCapsuleCastData(const platform::CharacterController& characterController,
                                      Vector3 origin, Vector3& point1, Vector3& point2,
                                      float& radius) {
    const Vector3 s = characterController.GetTransform().LossyScale();
    // The radius follows the x scale alone, while the height follows y.
    radius = characterController.radius * s.x;
    // Distance between the sphere centres: the full height less one radius at each end. Height 2
    // and radius 0.5 at scale 1 leave 1, so the points lie 0.5 below and above the centre.
    const float length = characterController.height * s.y - 2.0f * radius;
    const Vector3 c = origin + Vector3::Scale(characterController.center, s);
    point1 = c + Vector3::Down() * (length * 0.5f);
    point2 = point1 + Vector3::Up() * length;
}

platform::Vector2 EngineHelper::CalculateViewportWorldSizeAtDistance(const platform::Camera& camera,
                                                                     float distance,
                                                                     float aspectRatio) {
    if (aspectRatio == 0.0f) aspectRatio = camera.Aspect();
    // Half the view angle spans half the height, hence the halving and the factor 2. A 90 degree
    // field of view at distance 5 gives 2 * tan(45) * 5 = 10; an aspect ratio of 2 makes the width
    // 20.
    const float height =
        2.0f * std::tan(camera.fieldOfView * 0.5f * platform::Math::kDeg2Rad) * distance;
    return Vector2(aspectRatio * height, height);
}

platform::Vector2 EngineHelper::WorldToCanvasPosition(const platform::Canvas& canvas,
                                                      const platform::RectTransform& canvasRect,
                                                      const platform::Camera& camera,
                                                      Vector3 position) {
    const Vector3 screen = camera.WorldToScreenPoint(position);
    const bool overlay = canvas.renderMode == platform::Canvas::RenderMode::ScreenSpaceOverlay;
    Vector2 local;
    // An overlay canvas is drawn straight in screen space, so no camera takes part in this step;
    // for the other render modes the same camera that projected the point converts it back.
    platform::RectTransform::ScreenPointToLocalPointInRectangle(
        canvasRect, Vector2(screen.x, screen.y), overlay ? nullptr : &camera, local);
    return local;
}

// Picks an angle over one full turn, so the point lies on the circle itself and not inside it.
platform::Vector2 EngineHelper::RandomOnUnitCircle() {
    const float t = platform::Random::Range(0.0f, 6.2831855f);
    return Vector2(std::cos(t), std::sin(t));
}

int32_t EngineHelper::RandomSign() {
    return platform::Random::Value() < 0.5f ? -1 : 1;
}

bool EngineHelper::RandomBool() {
    return platform::Random::Value() < 0.5f;
}

float EngineHelper::Remap(float value, float from1, float to1, float from2, float to2) {
    // `from1` and `to1` must differ, as their difference is the divisor. 5 from [0, 10] onto [100,
    // 200] gives 150, and 12 gives 220; a reversed target range also works.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// The difference must be strictly below the threshold, so a threshold of 0 is never met, even by
// equal values.
bool EngineHelper::RoughlyEqual(float a, float b, float threshold) {
    return std::fabs(a - b) < threshold;
}
