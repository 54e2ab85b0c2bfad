#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

/// Base of components that exist once while the game runs. `Instance` finds the first live
/// one in the loaded scenes or makes one on an object kept across loads; once any T is
/// destroyed, or the app quits, it answers none for the rest of the run.
///
/// Not a reflected type of its own: T's table names Component as its base.
template <class T>
class Singleton : public platform::Component {
public:
    static const platform::TypeInfo& StaticType() { return platform::Component::StaticType(); }

    static T* Instance() {
        State& s = Current();
        if (s.m_ShuttingDown) {
            std::string text = "[Singleton] Instance '";
            text.append(T::StaticType().name).append("' already destroyed. Returning null.");
            platform::Console::Warning(text);
            return nullptr;
        }
        // Recursive, so a T whose creation hooks ask for Instance does not deadlock.
        std::lock_guard<std::recursive_mutex> lock(s.m_Lock);
        if (!s.m_Instance) s.m_Instance = platform::Engine::Current().FindFirst<T>();
        if (!s.m_Instance) {
            platform::SceneObject& object = platform::SceneObject::Create(T::StaticType().name);
            s.m_Instance = &object.template AddComponent<T>();
            object.Name(T::StaticType().name + " (Singleton)");
            platform::Engine::Current().KeepAcrossLoads(object);
        }
        return s.m_Instance.Get();
    }

protected:
    Singleton() = default;
    void OnDestroy() override { Current().m_ShuttingDown = true; }
    void OnAppQuit() override { Current().m_ShuttingDown = true; }

private:
    struct State {
        uint64_t run = 0;
        bool m_ShuttingDown = false;
        std::recursive_mutex m_Lock;
        platform::Ref<T> m_Instance;
    };
    // One state per T and per run: a new engine is a new run, so tests each start afresh.
    static State& Current() {
        static State state;
        const uint64_t run = platform::Engine::Current().RunNumber();
        if (state.run != run) {
            state.run = run;
            state.m_ShuttingDown = false;
            state.m_Instance.Reset();
        }
        return state;
    }
};
