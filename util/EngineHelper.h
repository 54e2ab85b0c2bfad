#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Clone.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/physics/Collider.h"
#include "platform/core/Scene.h"
#include "platform/runtime/SceneManager.h"

namespace platform {
class Camera;
class Canvas;
class CharacterController;
class RectTransform;
}  // namespace platform

/// Stateless helpers on engine values for scene scripts. Optional arguments replace only
/// the components that are given. Rectangles grow by `extendDistance` everywhere but in
/// Contains, where a positive distance shrinks the tested area.
class EngineHelper {
public:
    EngineHelper() = delete;

    using Opt = std::optional<float>;
    using Transform = platform::Transform;
    using SceneObject = platform::SceneObject;
    using Vector2 = platform::Vector2;
    using Vector3 = platform::Vector3;
    using Vector4 = platform::Vector4;
    using Color = platform::Color;
    using Rect = platform::Rect;

    // Transforms: the setters return the transform they were given, for chaining.
    static void CopyPositionAndRotatationFrom(Transform& transform, const Transform& source);
    static void CopyLocalPositionAndRotatationFrom(Transform& transform, const Transform& source);
    static Transform& SetPosition(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    static Transform& SetLocalPosition(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    static Transform& SetLocalScale(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    /// World scale: the local scale becomes the target divided by what the parents give.
    static Transform& SetLossyScale(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    static Transform& SetEulerAngles(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    static Transform& SetLocalEulerAngles(Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
    /// At the end of the frame, as every destruction.
    static Transform& DestroyAllChildren(Transform& transform);
    static Transform& DisableAllChildren(Transform& transform);

    // Scene objects and components.
    /// The nearest ancestor tagged exactly `tag` (the object itself is not tested).
    static SceneObject* FindParentWithTag(const SceneObject& childObject, std::string_view tag);
    /// Descendants tagged `tag`, depth first, each before its own children.
    static std::vector<SceneObject*> FindObjectsWithTag(const Transform& parent,
                                                        std::string_view tag);
    /// Skips (and does not descend into) objects inactive in the hierarchy.
    static void AssignLayerToHierarchy(SceneObject& object, int32_t layer);
    static void StripCloneFromName(SceneObject& object);
    /// The name cut before the first "(Clone)".
    static std::string GetNameWithoutClone(const SceneObject& object);
    /// The T on the object of each component, in order; objects without one are skipped.
    template <class T, class Range>
    static std::vector<T*> GetItemsAsT(const Range& objects);
    /// Copies the fields `other`'s own type declares onto `comp`; none unless both are of
    /// exactly the same type.
    template <class T>
    static T* GetCopyOf(platform::Component& comp, const T& other);
    /// A new T on `go`, given the fields of `toAdd` (none when `toAdd` is not exactly a T).
    template <class T>
    static T* AddComponent(SceneObject& go, const T& toAdd);
    /// Every T on the active scene's roots and their active descendants, root by root.
    template <class T>
    static std::vector<T*> FindInterfaces();

    // Vectors and colours.
    static Vector2 Change2(Vector2 vector, Opt x = {}, Opt y = {});
    static Vector3 Change3(Vector3 vector, Opt x = {}, Opt y = {}, Opt z = {});
    static Vector4 Change4(Vector4 vector, Opt x = {}, Opt y = {}, Opt z = {}, Opt w = {});
    static Color Change(Color color, Opt r = {}, Opt g = {}, Opt b = {}, Opt a = {});
    static Color ChangeAlpha(Color color, float a);
    static Vector2 RotateRad(Vector2 v, float angleRad);
    static Vector2 RotateDeg(Vector2 v, float angleDeg);
    static Vector2 CreateVector2AngleRad(float angleRad);
    static Vector2 CreateVector2AngleDeg(float angleDeg);
    /// atan2(y, x); z is ignored.
    static float GetAngleRad(Vector3 vector);
    static float GetAngleDeg(Vector3 vector);
    /// Squared distance below `tolerancy` (the tolerance is not squared).
    static bool V3Equal(Vector3 a, Vector3 b, float tolerancy);

    // Rectangles (e = extendDistance).
    static Vector2 RandomPosition(Rect rect, float extendDistance);
    /// A random rectangle of at most width x height lying inside `rect`.
    static Rect RandomSubRect(Rect rect, float width, float height);
    static Vector2 Clamp2(Rect rect, Vector2 position, float extendDistance);
    static Vector3 Clamp3(Rect rect, Vector3 position, float extendDistance);
    static Rect Extend(Rect rect, float extendDistance);
    /// Strictly inside the rectangle shrunk by e on every side.
    static bool Contains(Rect rect, Vector2 position, float extendDistance);
    /// Min-min, max-min, max-max, min-max.
    static std::array<Vector2, 4> GetCornerPoints(Rect rect);

    // Stored flags, layers, physics, cameras.
    /// The stored integer under `key` equals 1 (absent: `defaultValue`).
    static bool GetStoredBool(std::string_view key, bool defaultValue);
    static void SetStoredBool(std::string_view key, bool value);
    /// The layer number is taken modulo 32, as a shift of a 32-bit mask does.
    static bool ContainsLayer(int32_t mask, int32_t layer);
    /// The highest layer in the mask; -1 for an empty mask.
    static int32_t LayerMaskToInt(int32_t mask);
    /// World bounds enclosing every collider (pointers or Refs); default bounds for an empty
    /// list, and entries that are none are passed over.
    template <class Range>
    static platform::Bounds CombineColliderBounds(const Range& colliders);
    /// Sphere centres and radius of the controller's capsule, scaled by its transform, for
    /// a capsule cast from `origin`.
    static void GetCapsuleCastData(const platform::CharacterController& characterController,
                                   Vector3 origin, Vector3& point1, Vector3& point2, float& radius);
    /// Width and height of the view at `distance`; an aspect ratio of 0 takes the camera's.
    static Vector2 CalculateViewportWorldSizeAtDistance(const platform::Camera& camera,
                                                        float distance, float aspectRatio);
    /// `position` in `canvasRect`'s local space, through `camera`'s screen projection.
    static Vector2 WorldToCanvasPosition(const platform::Canvas& canvas,
                                         const platform::RectTransform& canvasRect,
                                         const platform::Camera& camera, Vector3 position);

    // Random values and numbers.
    static Vector2 RandomOnUnitCircle();
    static int32_t RandomSign();
    static bool RandomBool();
    /// Maps [from1, to1] onto [from2, to2], unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static bool RoughlyEqual(float a, float b, float threshold);
    template <class Range>
    static bool HasElements(const Range* array) {
        return array && !array->empty();
    }
    /// The list must not be empty.
    template <class Range>
    static const auto& RandomElement(const Range& items);

private:
    template <class P>
    static auto* Pointer(const P& p) {
        if constexpr (requires { p.Get(); })
            return p.Get();
        else
            return p;
    }
};

template <class T, class Range>
std::vector<T*> EngineHelper::GetItemsAsT(const Range& objects) {
    std::vector<T*> out;
    for (const auto& entry : objects) {
        const auto* component = Pointer(entry);
        if (!component) continue;
        if (T* t = component->template GetComponent<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* EngineHelper::GetCopyOf(platform::Component& comp, const T& other) {
    if (!platform::CopyOwnFields(comp, other)) return nullptr;
    return dynamic_cast<T*>(&comp);
}

template <class T>
T* EngineHelper::AddComponent(SceneObject& go, const T& toAdd) {
    return GetCopyOf<T>(go.AddComponent<T>(), toAdd);
}

template <class T>
std::vector<T*> EngineHelper::FindInterfaces() {
    std::vector<T*> out;
    const platform::Scene& scene = platform::SceneManager::Get().ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        scene.Root(i).GetComponentsInChildren<T>(out);
    return out;
}

template <class Range>
platform::Bounds EngineHelper::CombineColliderBounds(const Range& colliders) {
    platform::Bounds bounds;
    bool first = true;
    for (const auto& entry : colliders) {
        const platform::Collider* collider = Pointer(entry);
        if (!collider) continue;
        if (first) bounds = collider->Bounds();
        first = false;
        bounds.Encapsulate(collider->Bounds());
    }
    return bounds;
}

template <class Range>
const auto& EngineHelper::RandomElement(const Range& items) {
    PLATFORM_ASSERT(!items.empty(), "EngineHelper::RandomElement of an empty list");
    return items[size_t(platform::Random::Range(0, int(items.size())))];
}
