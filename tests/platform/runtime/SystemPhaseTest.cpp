/*
 * Records the order in which the engine calls its systems' frame hooks. Probes write to a shared
 * journal, and the test compares it with the expected list for two frames. Systems are created on
 * first use, in an order unlike that of their phases, and Spawner creates two more while the begin
 * hooks are running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/testing/World.h"

namespace {

// Being a function-local static, the journal outlives the worlds and must be cleared before each
// recorded stretch.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Each phase gives a distinct system type, named after the phase's numeric value, so the journal
// shows which phase ran.
template <platform::SystemPhase P>
struct PhaseProbe final : platform::EngineSystem {
    static constexpr platform::SystemPhase kPhase = P;
    void BeginFrame() override { Journal().push_back(Name() + " begin"); }
    void EndFrame() override { Journal().push_back(Name() + " end"); }
    static std::string Name() { return "phase" + std::to_string(int(P)); }
};

using InputProbe = PhaseProbe<platform::SystemPhase::Input>;
using PhysicsProbe = PhaseProbe<platform::SystemPhase::Physics>;
using RenderProbe = PhaseProbe<platform::SystemPhase::Render>;

// Made during the physics probe's first BeginFrame: an earlier phase waits for the next frame.
struct LateInput final : platform::EngineSystem {
    static constexpr platform::SystemPhase kPhase = platform::SystemPhase::Input;
    void BeginFrame() override { Journal().push_back("late begin"); }
};

struct Spawner final : platform::EngineSystem {
    static constexpr platform::SystemPhase kPhase = platform::SystemPhase::Scenes;
    void BeginFrame() override {
        Journal().push_back("spawner begin");
        // These calls repeat every frame, but System returns the existing instance after the
        // first, so no second probe appears.
        platform::Engine::Current().System<LateInput>();
        platform::Engine::Current().System<RenderProbe>();
    }
};

TEST(SystemPhases, HooksRunInPhaseOrderWhateverTheOrderOfFirstUse) {
    Journal().clear();
    platform::testing::World world;
    platform::Engine& engine = world.GetEngine();
    // FindSystem only looks and returns null before first use, whereas System creates.
    EXPECT_EQ(engine.FindSystem<RenderProbe>(), nullptr);
    engine.System<PhysicsProbe>();
    engine.System<Spawner>();
    engine.System<InputProbe>();
    EXPECT_EQ(engine.FindSystem<PhysicsProbe>(), &engine.System<PhysicsProbe>());

    world.Step(1);
    // A system made while hooks run: one of a later phase runs the same frame, one of an
    // earlier phase from the next; none runs twice or is skipped.
    const std::vector<std::string> first = {"phase0 begin", "spawner begin", "phase4 begin",
                                            "phase6 begin", "phase0 end",    "phase4 end",
                                            "phase6 end"};
    EXPECT_EQ(Journal(), first);
    Journal().clear();
    world.Step(1);
    // LateInput shares the input phase with phase0 and was created after it, so it begins second.
    // It and Spawner have no EndFrame override, hence no end entries.
    const std::vector<std::string> second = {"phase0 begin", "late begin",   "spawner begin",
                                             "phase4 begin", "phase6 begin", "phase0 end",
                                             "phase4 end",   "phase6 end"};
    EXPECT_EQ(Journal(), second);
}

}  // namespace
