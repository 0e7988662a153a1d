/*
 * Exercises Event through its public calls: handlers go in as lambdas, as object-and-method pairs
 * or under an owner and a key, and come out by token, by the same pair or by the same owner and
 * key. Each test builds its own event, raises it and reads from counters, flags or a log which
 * handlers ran.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Event.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

TEST(EventTest, RaiseWorksOnTheListAsItWasWhenTheRaiseBegan) {
    Event<int> e;
    std::vector<std::string> log;
    // Declared before the first handler because that lambda captures it by reference; the second
    // Add fills it in before the first Raise reads it.
    EventToken second;
    e.Add([&](int) {
        log.push_back("first");
        e.Remove(second);                                 // still runs this time
        e.Add([&](int) { log.push_back("added"); });     // runs from the next raise
    });
    second = e.Add([&](int) { log.push_back("second"); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // "first" runs again and adds one more "added" handler, but that one has to wait for a later
    // raise, so the log shows "added" once.
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

struct Counter {
    int hits = 0;
    void Hit(int) { ++hits; }
};

TEST(EventTest, DuplicatesRunTwiceAndRemovalTakesTheLastMatch) {
    Event<int> e;
    Counter c;
    std::vector<int> order;
    e.Add(&c, &Counter::Hit);
    e.Add([&](int) { order.push_back(1); });
    e.Add(&c, &Counter::Hit);
    e.Raise(0);
    EXPECT_EQ(c.hits, 2);
    EXPECT_TRUE(e.Remove(&c, &Counter::Hit));
    EXPECT_TRUE(e.Remove(&c, &Counter::Hit));
    EXPECT_FALSE(e.Remove(&c, &Counter::Hit));  // absent: harmless
    e.Raise(0);
    EXPECT_EQ(c.hits, 2);
    // The lambda between the two Hit subscriptions ran in both raises, so removing its neighbours
    // left it in place.
    EXPECT_EQ(order.size(), 2u);
}

TEST(EventTest, OwnerAndKeyIdentityFindsExactlyThatSubscription) {
    Event<> e;
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    e.Add(&ownerA, "OnSave", [&] { ++a; });
    e.Add(&ownerB, "OnSave", [&] { ++b; });
    e.Remove(&ownerA, "OnSave");
    e.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(EventTest, ThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Event<> e;
    bool later = false;
    e.Add([] { throw std::runtime_error("x"); });
    e.Add([&] { later = true; });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_FALSE(later);
}

class Listener : public Component {
    PQ_COMPONENT(Listener)
public:
    int hits = 0;
    void OnPing() { ++hits; }
};

class EventWorldTest : public EngineTest::WorldTest {};

TEST_F(EventWorldTest, HandlerBoundToAComponentIsDroppedWhenItDies) {
    Event<> e;
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    e.Add(l, &Listener::OnPing);
    e.Raise();
    EXPECT_EQ(l->hits, 1);
    Destroy(l->gameObject());
    // Destroy only marks the object; the end of this frame destroys it, so the count is read after
    // the step.
    Step();
    EXPECT_EQ(e.Count(), 0u);
    e.Raise();  // would touch freed memory if the handler stayed
}

TEST(EventTest, AddAndRemoveAreThreadSafe) {
    Event<> e;
    std::atomic<int> hits{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                auto tok = e.Add([&] { ++hits; });
                e.Raise();
                e.Remove(tok);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(e.Count(), 0u);
    // Each raise runs at least the handler its own thread has just added, so 4 threads times 500
    // rounds gives the floor of 2000. Handlers of other threads that are subscribed at that moment
    // push the total higher.
    EXPECT_GE(hits.load(), 2000);
}

}  // namespace
