#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/runtime/Engine.h"

namespace platform::testing {

struct WorldOptions {
    /// Seconds of one frame for Step().
    double frameTime = 1.0 / 60.0;
    /// Seed of the process-wide random generator.
    uint64_t seed = 12345;
    float fixedDeltaTime = 0.02f;
};

/// A small deterministic world for tests and benchmarks: its own engine with a fake real-time
/// clock, a fixed frame time, a seeded random generator and a captured log. Destroying it
/// tears the engine down, which disables and destroys everything.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() { return *engine_; }
    LogCapture& Log() { return *log_; }

    /// Runs `frames` frames of the fixed frame time; real time advances by the same amount.
    void Step(int frames = 1);
    /// Runs frames of the fixed frame time until at least `seconds` have passed.
    void StepSeconds(double seconds);
    /// Runs one frame of `seconds`.
    void StepFrame(double seconds);
    /// Moves the real-time clock without running a frame.
    void AdvanceRealTime(double seconds) { clock_ += seconds; }
    double RealClock() const { return clock_; }

    /// A new active root object (or child of `parent`) in the active scene.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) {
        return engine_->CreateObject(std::move(name), parent);
    }
    /// A new object carrying one component of type T.
    template <class T>
    T& Add(std::string name, SceneObject* parent = nullptr) {
        return Create(std::move(name), parent).AddComponent<T>();
    }

private:
    WorldOptions options_;
    double clock_ = 0.0;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform::testing
