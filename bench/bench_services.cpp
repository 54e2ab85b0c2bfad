#include <benchmark/benchmark.h>

#include "platform/sdk/Haptics.h"
#include "platform/testing/World.h"
#include "services/haptics/VibrationEvents.h"
#include "services/haptics/VibrationManager.h"
#include "services/log/PrintMachineHandler.h"
#include "support/AllocCounter.h"

namespace {

// A trace line with the switch off, as every haptic request and tutorial touch makes one.
void BM_PrintOff(benchmark::State& state) {
    PrintMachineHandler::printON = false;
    size_t allocations = 0;
    for (auto _ : state) {
        platform::testing::AllocCounter counter;
        PrintMachineHandler::Print("VIBRATION:CHANGE STATUS", PrintMachineHandler::TYPE::DEBUG,
                                   PrintMachineHandler::COLOR::YELLOW);
        allocations += counter.Count();
    }
    state.counters["allocs_per_call"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PrintOff);

// One soft haptic event through the manager, as in the game: the player's switch on, the
// library's global switch off.
void BM_SoftHapticThroughManager(benchmark::State& state) {
    platform::testing::World world;
    world.Add<VibrationManager>("Vibration");
    world.Step();
    size_t allocations = 0;
    for (auto _ : state) {
        platform::testing::AllocCounter counter;
        VibrationEvents::Soft();
        allocations += counter.Count();
    }
    benchmark::DoNotOptimize(platform::Haptics::Received().impacts[0]);
    state.counters["allocs_per_event"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SoftHapticThroughManager);

}  // namespace

BENCHMARK_MAIN();
