/*
 * Provokes faults during play and checks that the engine reports them without flooding the log or
 * stopping the run. Two small components misbehave in their frame hook, one by throwing and one by
 * passing a position that is not finite; the last test asks for more copies than the spawn budget
 * allows. The tests compare complete error texts, so a change of wording in the engine has to be
 * made here too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/SpawnBudget.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Physics.h"
#include "platform/testing/World.h"

namespace fault_test {

// Throws from its frame hook every time it runs.
class Faulty : public platform::Component {
    PLATFORM_OBJECT(Faulty, platform::Component)
    int updates = 0;

protected:
    void OnUpdate() override {
        // Counted before the throw, so the number shows how often the hook was entered.
        ++updates;
        throw std::runtime_error("bad value");
    }
};

// The class has nothing to expose to reflection, but the function still needs a body.
void Faulty::Reflect(platform::Reflector<Faulty>&) {}

// Casts a ray from a position gone NaN every frame, as a follower steered to infinity did.
class LostProbe : public platform::Component {
    PLATFORM_OBJECT(LostProbe, platform::Component)

protected:
    void OnUpdate() override {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        platform::RaycastHit hit;
        platform::Physics::Raycast({nan, nan, nan}, {0, -1, 0}, 2.0f, -1, hit);
    }
};

void LostProbe::Reflect(platform::Reflector<LostProbe>&) {}

}  // namespace fault_test

PLATFORM_REGISTER_TYPE(fault_test::Faulty)
PLATFORM_REGISTER_TYPE(fault_test::LostProbe)

namespace {

using platform::LogLevel;

// Keeps only the lines of error level, in the order they were logged, so other output cannot upset
// the comparisons.
std::vector<std::string> Errors(const platform::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

TEST(Faults, AHookThatThrowsIsReportedOnceAndTheComponentSwitchedOff) {
    platform::testing::World world;
    auto& faulty = world.Add<fault_test::Faulty>("Gear");
    // Fifty frames with one call: the component is switched off by its first throw and never
    // entered again.
    world.Step(50);
    EXPECT_EQ(faulty.updates, 1);
    EXPECT_FALSE(faulty.Enabled());
    EXPECT_EQ(Errors(world.Log()),
              std::vector<std::string>{"OnUpdate of fault_test::Faulty on 'Gear' threw: bad value; "
                                       "the component is switched off"});
}

TEST(Faults, AnErrorRepeatingEveryFrameIsSaidAtPowersOfTenPerObject) {
    platform::testing::World world;
    world.Add<fault_test::LostProbe>("Probe A");
    world.Add<fault_test::LostProbe>("Probe B");
    world.Step(1000);
    const std::string ray =
        "Physics.Raycast: origin (nan, nan, nan), direction (0, -1, 0) or distance 2 is not "
        "finite; nothing cast (in OnUpdate of fault_test::LostProbe on 'Probe ";
    // Each probe has its own count and reports at casts 1, 10, 100 and 1000, so 2000 bad casts
    // leave eight lines. Both reach a count in the same frame, A first, hence the alternating
    // order.
    std::vector<std::string> expected;
    for (const char* count :
         {"", "; 10 times so far", "; 100 times so far", "; 1000 times so far"}) {
        expected.push_back(ray + "A')" + count);
        expected.push_back(ray + "B')" + count);
    }
    EXPECT_EQ(Errors(world.Log()), expected);
}

TEST(Faults, SpawningPastTheBudgetIsRefusedWithOneErrorPerSpawner) {
    platform::testing::World world;
    platform::SceneObject& prefab = world.Create("Boid");
    // Disabled, as is the spawner below, because an enabled one could throw and add errors of its
    // own.
    prefab.AddComponent<fault_test::Faulty>().Enabled(false);
    world.Create("Part", &prefab);
    auto& spawner = world.Add<fault_test::Faulty>("Flock");
    spawner.Enabled(false);

    EXPECT_EQ(platform::SpawnBudget::CostOf(prefab),
              5u);  // two objects, their transforms, one more component
    // 1000 copies of 5 objects are 5000, well inside the budget.
    EXPECT_TRUE(platform::SpawnBudget::Allows(prefab, 1000, spawner));
    // 250000 / 5 + 1 = 50001 copies need 250005 objects, which is over the limit however few are
    // alive now.
    const size_t tooMany = platform::SpawnBudget::kMaxLiveObjects / 5 + 1;
    EXPECT_FALSE(platform::SpawnBudget::Allows(prefab, tooMany, spawner));
    // The repeated request is refused again, but the spawner has already had its one error.
    EXPECT_FALSE(platform::SpawnBudget::Allows(prefab, tooMany, spawner));
    const std::vector<std::string> errors = Errors(world.Log());
    ASSERT_EQ(errors.size(), 1u);
    // Can be read after the refusal because nothing was made, so the live count still matches the
    // one in the message.
    const std::string live = std::to_string(platform::Object::LiveCount());
    EXPECT_EQ(errors[0],
              "Faulty 'Flock': 50001 copies of 'Boid' (5 objects each) would pass the "
              "spawn budget of 250000 live objects (" +
                  live + " now); none are made");
}

}  // namespace
