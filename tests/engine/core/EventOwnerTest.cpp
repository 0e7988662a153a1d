/*
 * These tests check how an event ties a handler to its owning object, both when the owner is
 * destroyed and when it unsubscribes. The parameterized part runs one body over several subscribe
 * and unsubscribe pairs, using a listener whose engine base is not its first base. Each pair must
 * report a removal, and a raise afterwards must reach nobody.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/TestWorld.h"

namespace {

class EventOwnerTest : public EngineTest::WorldTest {};

TEST_F(EventOwnerTest, HandlerOfAnObjectDestroyedThisFrameIsNotCalled) {
    Engine::Event<int> changed;
    auto* go = Engine::GameObject::Create("Listener");
    int calls = 0;
    changed.Add(static_cast<const Engine::Object*>(go), "OnChanged", [&](int) { ++calls; });
    Engine::DestroyImmediate(go);
    changed.Raise(1);
    EXPECT_EQ(calls, 0);
    // The dead owner's entry has to leave the list, not merely be skipped.
    EXPECT_EQ(changed.Count(), 0u);
}

// Another base comes before Component, so the listener's Object part is not at its own address.
class Sink {
public:
    virtual ~Sink() = default;
    int sunk = 0;
};

class Listener : public Sink, public Engine::Component {
    PQ_COMPONENT(Listener)
public:
    int calls = 0;
    void OnChanged(int) { ++calls; }
};

// One way to subscribe and its matching way to unsubscribe; the name labels the test instance.
struct UnsubscribeCase {
    std::string name;
    std::function<void(Engine::Event<int>&, Listener*)> subscribe;
    // Returns whether the event reported a removal.
    std::function<bool(Engine::Event<int>&, Listener*)> unsubscribe;
};
void PrintTo(const UnsubscribeCase& c, std::ostream* os) { *os << c.name; }

class EventOwnerUnsubscribe : public EventOwnerTest, public ::testing::WithParamInterface<UnsubscribeCase> {};

TEST_P(EventOwnerUnsubscribe, OwnerListingAnotherBaseFirstIsFoundAgain) {
    auto* listener = Engine::GameObject::Create("Listener")->AddComponent<Listener>();
    // Guards the premise: if both addresses were equal, a lookup by the unconverted pointer would
    // pass as well.
    ASSERT_NE(static_cast<const void*>(listener), static_cast<const void*>(static_cast<Engine::Object*>(listener)));
    Engine::Event<int> changed;
    GetParam().subscribe(changed, listener);
    EXPECT_TRUE(GetParam().unsubscribe(changed, listener));
    changed.Raise(1);
    EXPECT_EQ(listener->calls, 0);
    EXPECT_EQ(changed.Count(), 0u);
}

// Turns the bulk removal into the yes or no the cases return, by comparing counts. It is true even
// if only some handlers went, so the test's final count of zero is what proves that all did.
bool RemoveAllOf(Engine::Event<int>& e, const Listener* l) {
    const size_t before = e.Count();
    e.RemoveAll(l);
    return e.Count() < before;
}

// The cases differ in how the handler is identified: by member function, by string key, or by
// owner alone. One adds through the listener pointer and removes through its component base, which
// works only if both convert to the same object address.
INSTANTIATE_TEST_SUITE_P(
    Forms, EventOwnerUnsubscribe,
    ::testing::Values(
        UnsubscribeCase{"Member", [](auto& e, Listener* l) { e.Add(l, &Listener::OnChanged); },
                        [](auto& e, Listener* l) { return e.Remove(l, &Listener::OnChanged); }},
        UnsubscribeCase{"Keyed", [](auto& e, Listener* l) { e.Add(l, "OnChanged", [l](int v) { l->OnChanged(v); }); },
                        [](auto& e, Listener* l) { return e.Remove(l, "OnChanged"); }},
        UnsubscribeCase{"KeyedThroughComponentPointer",
                        [](auto& e, Listener* l) { e.Add(l, "OnChanged", [l](int v) { l->OnChanged(v); }); },
                        [](auto& e, Listener* l) { return e.Remove(static_cast<Engine::Component*>(l), "OnChanged"); }},
        UnsubscribeCase{"AllOfTheOwner",
                        [](auto& e, Listener* l) {
                            // Two handlers under one owner, one by member and one by key, so the
                            // count must drop from 2 to 0.
                            e.Add(l, &Listener::OnChanged);
                            e.Add(l, "OnChanged", [l](int v) { l->OnChanged(v); });
                        },
                        [](auto& e, Listener* l) { return RemoveAllOf(e, l); }}),
    [](const ::testing::TestParamInfo<UnsubscribeCase>& info) { return info.param.name; });

}  // namespace
