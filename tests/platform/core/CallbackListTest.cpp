/*
 * Checks how callbacks are compared, removed and invoked. A callback is equal to another with the
 * same target and handler, which is what lets Unsubscribe find an entry from a freshly built one.
 * Invoke works on the entries present when it starts and passes over targets that have been
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/CallbackList.h"
#include "platform/testing/World.h"

namespace platform {
namespace {

struct Listener {
    // Not owned: the test's log has to outlive the calls. Hear writes entries like a1, Other like
    // a!1, so the two handlers can be told apart.
    std::vector<std::string>* log;
    std::string name;
    void Hear(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "!" + std::to_string(v)); }
};

TEST(CallbackList, IdentityIsTargetAndHandler) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    using CB = Callback<int>;
    EXPECT_TRUE(CB::Bind(&a, &Listener::Hear) == CB::Bind(&a, &Listener::Hear));
    EXPECT_FALSE(CB::Bind(&a, &Listener::Hear) == CB::Bind(&b, &Listener::Hear));
    EXPECT_FALSE(CB::Bind(&a, &Listener::Hear) == CB::Bind(&a, &Listener::Other));
}

TEST(CallbackList, UnsubscribeRemovesTheLastEqualEntry) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    CallbackList<int> list;
    list.Subscribe(&a, &Listener::Hear);
    list.Subscribe(&b, &Listener::Hear);
    list.Subscribe(&a, &Listener::Hear);
    // The entries are a, b, a. Removing the last leaves a, b; removing the first would log b1
    // before a1.
    EXPECT_TRUE(list.Unsubscribe(&a, &Listener::Hear));  // a callback built anew
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_TRUE(list.Unsubscribe(&a, &Listener::Hear));
    EXPECT_TRUE(list.Unsubscribe(&b, &Listener::Hear));
    EXPECT_FALSE(list.Unsubscribe(&b, &Listener::Hear));
    EXPECT_FALSE(list.HasListeners());
}

TEST(CallbackList, InvokeCallsASnapshot) {
    std::vector<std::string> log;
    CallbackList<int> list;
    Listener late{&log, "late"};
    struct Self {
        CallbackList<int>* list;
        Listener* late;
        std::vector<std::string>* log;
        // Changes the list while it is being invoked. The first round logs self1 alone, because
        // late was not in the snapshot.
        void Hear(int v) {
            log->push_back("self" + std::to_string(v));
            list->Unsubscribe(this, &Self::Hear);
            list->Subscribe(late, &Listener::Hear);
        }
    } self{&list, &late, &log};
    list.Subscribe(&self, &Self::Hear);
    list.Invoke(1);  // the changes made inside apply from the next invocation
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "late2"}));
}

TEST(CallbackList, SkipsDestroyedObjectTargets) {
    testing::World world;
    SceneObject& o = world.Create("o");
    int calls = 0;
    CallbackList<> list;
    // The target ties the lambda to the life of the object, so the second Invoke skips it and the
    // count stays at 1.
    list.Subscribe(Callback<>::Bind(&o, [&calls] { ++calls; }));
    list.Invoke();
    world.GetEngine().DestroyImmediate(o);
    list.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
