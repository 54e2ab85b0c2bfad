/*
 * Checks what a WiredEvent holds and whom it calls. An event carries data entries, which name a
 * target, component type and method, and listeners added from code. The first test follows both
 * kinds through moves and copies; the second feeds resolved entries with right and wrong targets
 * and checks the call count together with the logged error.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/Reflection.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/WiredEvent.h"
#include "platform/testing/World.h"

namespace wired_test {

class Bell : public platform::Component {
    PLATFORM_OBJECT(Bell, platform::Component)
    int rings = 0;
    void Ring() { ++rings; }
};

class Mute : public platform::Component {
    PLATFORM_OBJECT(Mute, platform::Component)
};

void Bell::Reflect(platform::Reflector<Bell>& r) {
    r.Method("Ring", &Bell::Ring);
}
// Registers no methods, which makes Mute a valid component on which a lookup of Ring has nothing
// to find.
void Mute::Reflect(platform::Reflector<Mute>&) {}

}  // namespace wired_test

PLATFORM_REGISTER_TYPE(wired_test::Bell)
PLATFORM_REGISTER_TYPE(wired_test::Mute)

namespace {

using namespace platform;
using wired_test::Bell;

// A plain struct outside reflection, heard through a member pointer; it is declared before the
// events so that it outlives them.
struct Counter {
    int heard = 0;
    void Hear() { ++heard; }
};

// The shape of a hub's entry: a name and its event, kept in a vector that grows.
struct EventObject {
    std::string name;
    WiredEvent event;
};
// On growth std::vector moves elements whose move constructor is noexcept and otherwise copies
// those that can be copied.
static_assert(std::is_nothrow_move_constructible_v<EventObject>,
              "a growing vector would copy the entries and drop their listeners");

TEST(WiredEvent, MovesKeepListenersAndCopiesKeepOnlyDataEntries) {
    Counter counter;
    std::vector<EventObject> events;
    events.push_back({"first", {}});
    // An empty data entry, which adds to the count but has no target; with the listener the total
    // becomes 2.
    events[0].event.calls.push_back({});
    events[0].event.AddListener(&counter, &Counter::Hear);
    for (int i = 0; i < 40; ++i)
        events.emplace_back();  // several reallocations
    ASSERT_EQ(events[0].event.Count(), 2u);
    events[0].event.Invoke();
    EXPECT_EQ(counter.heard, 1);

    WiredEvent copy = events[0].event;
    EXPECT_EQ(copy.Count(), 1u);
    copy.Invoke();
    EXPECT_EQ(counter.heard, 1);

    WiredEvent moved;
    // Exercises move assignment, while the growing vector above used move construction. The
    // listener comes along, so heard goes from 1 to 2.
    moved = std::move(events[0].event);
    EXPECT_EQ(moved.Count(), 2u);
    moved.Invoke();
    EXPECT_EQ(counter.heard, 2);
}

// Entries as the loader leaves them: type and method resolved. A target re-pointed by code
// to something without that method must fail cleanly, never call into the wrong type.
TEST(WiredEvent, ResolvedEntriesCallTheirMethodAndRefuseATargetThatLacksIt) {
    platform::testing::World world;
    Bell& bell = world.Add<Bell>("bell");
    auto& mute = world.Add<wired_test::Mute>("mute");
    const TypeInfo& bellType = Bell::StaticType();
    const MethodInfo* ring = bellType.FindMethod("Ring");
    ASSERT_NE(ring, nullptr);

    // A null componentType means the target is already the component, and a null error means the
    // call must succeed without logging.
    struct Row {
        const char* name;
        Object* target;
        const TypeInfo* componentType;
        int rings;
        const char* error;
    };
    const Row rows[] = {
        {"object and component", &bell.Owner(), &bellType, 1, nullptr},
        {"the component itself", &bell, nullptr, 1, nullptr},
        {"object without the component", &mute.Owner(), &bellType, 0,
         "WiredEvent: 'mute' has no wired_test::Bell.Ring"},
        {"component of another type", &mute, nullptr, 0,
         "WiredEvent: 'mute' has no wired_test::Bell.Ring"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One bell and one log serve all rows, so both are reset to keep each row's counts
        // separate.
        bell.rings = 0;
        world.Log().Clear();
        WiredEvent event;
        // The resolved type and method are passed beside their names, and the method is always
        // Bell's, even where the target is a Mute.
        event.calls.push_back(
            {Ref<Object>(row.target), "wired_test::Bell", "Ring", {}, row.componentType, ring});
        event.Invoke();
        EXPECT_EQ(bell.rings, row.rings);
        if (row.error) {
            EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
            EXPECT_TRUE(world.Log().Contains(LogLevel::Error, row.error));
        } else {
            EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
        }
    }
}

}  // namespace
