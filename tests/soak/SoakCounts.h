#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/tween/TweenSystem.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships no header for it): bytes now allocated.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

inline size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

/// What a leak would make grow.
struct Counts {
    size_t objects = 0, components = 0, tweens = 0, sequences = 0, listeners = 0, heap = 0;
};

inline void CountComponents(const platform::SceneObject& o, size_t& n) {
    n += o.ComponentCount();
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CountComponents(o.Child(i), n);
}

inline Counts Measure(platform::Engine& engine) {
    Counts c;
    c.objects = platform::Object::LiveCount();
    for (size_t s = 0; s < engine.SceneCount(); ++s) {
        const platform::Scene& scene = engine.SceneAt(s);
        for (size_t r = 0; r < scene.RootCount(); ++r)
            CountComponents(scene.Root(r), c.components);
    }
    c.tweens = platform::TweenSystem::Get().ActiveCount();
    c.sequences = engine.RunningSequenceCount();
    c.listeners = platform::SceneManager::Get().sceneLoaded.Count();
    c.heap = HeapBytes();
    return c;
}

inline std::string Describe(const Counts& c) {
    return "objects " + std::to_string(c.objects) + ", components " + std::to_string(c.components) +
           ", tweens " + std::to_string(c.tweens) + ", sequences " + std::to_string(c.sequences) +
           ", listeners " + std::to_string(c.listeners) + ", heap " + std::to_string(c.heap);
}

/// `now` against the same point of an earlier run: equal counts, the heap within slack.
inline void ExpectFlat(const Counts& now, const Counts& was) {
    EXPECT_EQ(now.objects, was.objects);
    EXPECT_EQ(now.components, was.components);
    // Objects kept across loads may be mid-tween or between two: one either way.
    EXPECT_LE(now.tweens, was.tweens + 1);
    EXPECT_EQ(now.sequences, was.sequences);
    EXPECT_EQ(now.listeners, was.listeners);
    // Allocator slack may move a little; a leak grows with every run.
    EXPECT_LE(now.heap, was.heap + was.heap / 100 + 256 * 1024);
}

}  // namespace soak
