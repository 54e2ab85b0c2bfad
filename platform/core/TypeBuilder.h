/*
 * Fills one static TypeInfo per C++ type at run time, with compile-time checks on T choosing what
 * goes in: names, base, category, factory and hook mask. Build then lets T::Reflect add to the
 * record and passes it to the registry.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Reflection.h"

namespace platform::detail {

// A hook counts as overridden when naming it through T no longer yields Component's own.
#define PLATFORM_HOOK_BIT(hook, bit, ...)                                                \
    if constexpr (!std::is_same_v<decltype(&T::hook), void (Component::*)(__VA_ARGS__)>) \
        mask |= bit;

template <class T>
struct TypeBuilder {
    // An inherited hook keeps the type void (Component::*)(...), while one declared in T or in a
    // class between them names that class instead and sets its bit. Overrides from intermediate
    // bases therefore count too. Types that are not components get 0.
    static constexpr uint32_t HookMask() {
        uint32_t mask = 0;
        if constexpr (std::is_base_of_v<Component, T>) {
            PLATFORM_HOOK_BIT(OnCreate, hooks::kCreate)
            PLATFORM_HOOK_BIT(OnEnable, hooks::kEnable)
            PLATFORM_HOOK_BIT(OnStart, hooks::kStart)
            PLATFORM_HOOK_BIT(OnUpdate, hooks::kUpdate)
            PLATFORM_HOOK_BIT(OnPhysicsStep, hooks::kPhysicsStep)
            PLATFORM_HOOK_BIT(OnLateUpdate, hooks::kLateUpdate)
            PLATFORM_HOOK_BIT(OnTriggerEnter, hooks::kTriggerEnter, Collider&)
            PLATFORM_HOOK_BIT(OnTriggerExit, hooks::kTriggerExit, Collider&)
            PLATFORM_HOOK_BIT(OnCollisionEnter, hooks::kCollisionEnter, const Collision&)
            PLATFORM_HOOK_BIT(OnTriggerEnter2D, hooks::kTriggerEnter2D, Collider2D&)
            PLATFORM_HOOK_BIT(OnDisable, hooks::kDisable)
            PLATFORM_HOOK_BIT(OnDestroy, hooks::kDestroy)
            PLATFORM_HOOK_BIT(OnAppPause, hooks::kAppPause, bool)
            PLATFORM_HOOK_BIT(OnAppQuit, hooks::kAppQuit)
        }
        return mask;
    }

    static const TypeInfo& Build(const char* name) {
        static TypeInfo info;  // one per type, lives for the process
        info.name = name;
        const size_t colon = info.name.rfind("::");
        // For "platform::Transform" the last "::" is at 8, so the short name starts at 10:
        // "Transform". A name without "::" is used whole.
        info.shortName = colon == std::string::npos ? info.name : info.name.substr(colon + 2);
        if constexpr (std::is_base_of_v<Object, T>) {
            // Object ends the chain of bases, so its own base is not set here.
            if constexpr (!std::is_same_v<T, Object>) info.base = &T::Super::StaticType();
            // The cast is unchecked: the caller must already know that the object is a T.
            info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
            // Abstract types and those without a default constructor get no factory here, so
            // make_unique is never instantiated for them.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
            }
            // The specific kinds are tested before the Object fallback, which would otherwise
            // match them as well.
            if constexpr (std::is_same_v<T, SceneObject>) {
                info.category = TypeCategory::SceneObject;
            } else if constexpr (std::is_base_of_v<Component, T>) {
                info.category = TypeCategory::Component;
            } else if constexpr (std::is_base_of_v<Asset, T>) {
                info.category = TypeCategory::Asset;
            } else {
                info.category = TypeCategory::Object;
            }
            info.hookMask = HookMask();
        } else {
            info.category = TypeCategory::Struct;
            if constexpr (std::is_default_constructible_v<T>) {
                info.withDefaultValue = [](void (*use)(const void*, void*), void* context) {
                    // The value lives only for the duration of the callback, so use must not keep
                    // the pointer.
                    const T value{};
                    use(&value, context);
                };
            }
        }
        Reflector<T> reflector(info);
        T::Reflect(reflector);
        // Added last, once Reflect has run and the record is filled in.
        TypeRegistry::Add(info);
        return info;
    }
};

#undef PLATFORM_HOOK_BIT

}  // namespace platform::detail
