/*
 * Checks that a settled world runs frames without heap allocation. A thousand components update
 * each frame and a hundred of them also loop through timed waits, so both paths are covered.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/testing/World.h"
#include "support/AllocCounter.h"

namespace alloc_test {

class Spinner : public platform::Component {
    PLATFORM_OBJECT(Spinner, platform::Component)
    float angle = 0.0f;
    int waits = 0;

    platform::Sequence Tick() {
        for (;;) {
            ++waits;
            co_await platform::WaitSeconds{0.05f};
        }
    }

protected:
    void OnUpdate() override { angle += 1.0f; }
};

void Spinner::Reflect(platform::Reflector<Spinner>&) {}

}  // namespace alloc_test

PLATFORM_REGISTER_TYPE(alloc_test::Spinner)

namespace platform::testing {
namespace {

TEST(Allocation, SteadyFramesAllocateNothing) {
    World world;
    std::vector<alloc_test::Spinner*> spinners;
    for (int i = 0; i < 1000; ++i)
        spinners.push_back(&world.Add<alloc_test::Spinner>("s"));
    for (int i = 0; i < 100; ++i)
        spinners[size_t(i)]->StartSequence(spinners[size_t(i)]->Tick());
    // Ten warm-up frames keep start-up allocations out of the count, which begins when the counter
    // is constructed.
    world.Step(10);

    AllocCounter counter;
    world.Step(120);
    EXPECT_EQ(counter.Count(), 0u);
    // One update per frame gives 10 + 120 = 130, proof that the measured frames did real work.
    EXPECT_EQ(spinners[0]->angle, 130.0f);
    EXPECT_GT(spinners[0]->waits, 30);
}

}  // namespace
}  // namespace platform::testing
