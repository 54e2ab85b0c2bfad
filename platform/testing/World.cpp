/*
 * Builds an engine that runs when stepped, on a clock that moves when StepFrame or AdvanceRealTime
 * adds to it.
 */
#include "platform/testing/World.h"

#include "platform/math/Random.h"

namespace platform::testing {

World::World(WorldOptions options) : options_(options) {
    log_ = std::make_unique<LogCapture>();
    Random::Seed(options_.seed);
    EngineConfig config;
    config.fixedDeltaTime = options_.fixedDeltaTime;
    // Captures this, so the World must keep its address while the engine lives.
    config.clock = [this] { return clock_; };
    engine_ = std::make_unique<Engine>(std::move(config));
}

World::~World() {
    // The engine goes first, while the log capture still exists.
    engine_.reset();
    log_.reset();
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        StepFrame(options_.frameTime);
}

void World::StepSeconds(double seconds) {
    const int frames = int(seconds / options_.frameTime + 0.5);
    Step(frames < 1 ? 1 : frames);
}

void World::StepFrame(double seconds) {
    clock_ += seconds;
    engine_->Frame(seconds);
}

}  // namespace platform::testing
