/*
 * Tests Subject, a value that tells its subscribers when it changes, and GameEvent, which carries
 * no value. A new subscriber is called at once with init set to true, and later calls with false
 * come only when the value differs from the old one. Several tests count that first call, so their
 * expected totals include it. The others cover changing the list during a notification,
 * exceptions, and removal by owner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "publisher/framework/GameEvent.h"
#include "publisher/framework/Subject.h"
#include "tests/publisher/framework/FrameworkTest.h"

using OrvendellGames::Tinkwell::Utilities::GameEvent;
using OrvendellGames::Tinkwell::Utilities::Subject;

namespace {

class SubjectTest : public FrameworkTesting::FrameworkTest {};

using Calls = std::vector<std::pair<bool, bool>>;

TEST_F(SubjectTest, TellsNewSubscriberAtOnceAndEveryoneOfChangesOnly) {
    Subject<bool> paused(false);
    // Each entry holds the init flag and the value, so {false, true} is a change to true.
    Calls a, b;
    paused.Subscribe([&](bool init, bool v) { a.emplace_back(init, v); });
    // The value is false already, so nobody is told.
    paused.Value(false);
    paused.Subscribe([&](bool init, bool v) { b.emplace_back(init, v); });
    paused.Value(true);
    paused.Value(true);
    EXPECT_EQ(a, (Calls{{true, false}, {false, true}}));
    EXPECT_EQ(b, (Calls{{true, false}, {false, true}}));
    EXPECT_TRUE(static_cast<bool>(paused));
}

struct Settings {
    int Volume = 0;
    // The comparison that decides whether two shared settings count as equal.
    friend bool operator==(const Settings&, const Settings&) = default;
};

TEST_F(SubjectTest, SharedValuesCompareByWhatTheyHold) {
    Subject<std::shared_ptr<Settings>> s(std::make_shared<Settings>(Settings{3}));
    std::vector<std::shared_ptr<Settings>> seen;
    s.Subscribe([&](bool init, std::shared_ptr<Settings> v) {
        if (!init) seen.push_back(v);
    });
    // A new pointer to equal contents is no change. Going to null is one, and null after null is
    // not, which leaves a single entry.
    s.Value(std::make_shared<Settings>(Settings{3}));
    EXPECT_TRUE(seen.empty());
    s.Value(nullptr);
    s.Value(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], nullptr);
}

TEST_F(SubjectTest, SubscriberChangesDuringANotificationTakeEffectNextTime) {
    Subject<int> s(0);
    std::vector<std::string> order;
    // Declared ahead because the first subscriber removes it, though the token is assigned only
    // later.
    Engine::EventToken second;
    s.Subscribe([&](bool init, int v) {
        if (init) return;
        order.push_back("first " + std::to_string(v));
        s.Unsubscribe(second);
        s.Subscribe(&order, "late", [&](bool i, int x) { order.push_back(std::string(i ? "late init " : "late ") + std::to_string(x)); });
    });
    second = s.Subscribe([&](bool init, int v) {
        if (!init) order.push_back("second " + std::to_string(v));
    });
    s.Value(1);
    // The running notification keeps its list: the removed subscriber still gets 1, and the added
    // one gets only its init call, with the value already stored.
    EXPECT_EQ(order, (std::vector<std::string>{"first 1", "late init 1", "second 1"}));
}

TEST_F(SubjectTest, ThrowingSubscriberEndsTheNotification) {
    Subject<int> s(0);
    int later = 0;
    s.Subscribe([](bool init, int) {
        if (!init) throw std::runtime_error("subscriber failed");
    });
    s.Subscribe([&](bool init, int) { later += init ? 0 : 1; });
    // The new value is stored before anyone is told, so it stays 5 after the throw, while the
    // subscriber behind the failing one is not reached.
    EXPECT_THROW(s.Value(5), std::runtime_error);
    EXPECT_EQ(s.Value(), 5);
    EXPECT_EQ(later, 0);
}

TEST_F(SubjectTest, UnsubscribeByOwnerAndKeyRemovesOnlyThatOne) {
    Subject<int> s(0);
    int a = 0, b = 0, owner1 = 0, owner2 = 0;
    s.Subscribe(&owner1, "OnChanged", [&](bool, int) { ++a; });
    s.Subscribe(&owner2, "OnChanged", [&](bool, int) { ++b; });
    // Both subscriptions use the same key, so the owner has to match as well. A second removal
    // finds nothing and returns false.
    EXPECT_TRUE(s.Unsubscribe(&owner1, "OnChanged"));
    EXPECT_FALSE(s.Unsubscribe(&owner1, "OnChanged"));
    s.Value(1);
    EXPECT_EQ(a, 1);  // the subscription call only
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(s.Subscribe(nullptr));
}

TEST_F(SubjectTest, SubscriberOfADestroyedObjectIsDropped) {
    Subject<int> s(0);
    auto* go = Engine::GameObject::Create("Listener");
    int calls = 0;
    // The owner is an engine object, so the subscription ends with it: one call on subscribing and
    // none for the change to 2.
    s.Subscribe(go, "OnChanged", [&](bool, int) { ++calls; });
    Engine::Destroy(go);
    Step();
    s.Value(2);
    EXPECT_EQ(calls, 1);
}

// Another base comes before Component, so the listener's Object part is not at its own address.
class Sink {
public:
    // The virtual function gives this base a size of its own, which moves the Component part away
    // from the start of the listener.
    virtual ~Sink() = default;
};
class Listener : public Sink, public Engine::Component {
    PQ_COMPONENT(Listener)
};

TEST_F(SubjectTest, OwnerListingAnotherBaseFirstUnsubscribesByOwner) {
    Subject<int> s(0);
    auto* listener = Engine::GameObject::Create("Listener")->AddComponent<Listener>();
    // Confirms that the two addresses differ; otherwise the test would pass without proving
    // anything about owner lookup.
    ASSERT_NE(static_cast<const void*>(listener), static_cast<const void*>(static_cast<Engine::Object*>(listener)));
    int calls = 0;
    s.Subscribe(listener, "OnChanged", [&](bool, int) { ++calls; });
    EXPECT_TRUE(s.Unsubscribe(listener, "OnChanged"));
    s.Value(1);
    EXPECT_EQ(calls, 1);  // the subscription call only
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST_F(SubjectTest, GameEventRaisesInOrderAndNothingWithoutSubscribers) {
    GameEvent e;
    EXPECT_NO_THROW(e.Raise());
    std::string order;
    e.Subscribe([&] { order += "a"; });
    e.Subscribe([&] { order += "b"; });
    e.Raise();
    EXPECT_EQ(order, "ab");
}

}  // namespace
