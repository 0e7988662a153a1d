/*
 * Tests the four singleton bases: plain, component, and the asynchronous form of each. The plain
 * ones are checked for a single construction, for reset and for their order of destruction at
 * exit. The component ones depend on the world, so the tests destroy objects, quit the application
 * or replace the world, and then read Instance again. The asynchronous ones store the result
 * callback they are given, which lets a test report results late, twice or after the owner is
 * gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "publisher/framework/AsyncSingleton.h"
#include "publisher/framework/AsyncSingletonBehaviour.h"
#include "publisher/framework/Singleton.h"
#include "publisher/framework/SingletonBehaviour.h"
#include "tests/publisher/framework/FrameworkTest.h"

using namespace OrvendellGames::Tinkwell;
using R = InitializationResult;

namespace {

// Atomic because several threads could reach the constructor if the singleton failed to keep them
// apart.
std::atomic<int> gConstructions{0};

class Counter : public Singleton<Counter> {
public:
    Counter() { ++gConstructions; }
    int Value = 0;
};

class SingletonTest : public FrameworkTesting::FrameworkTest {};

// A static event built before the instance, as the framework's pause and reachability events are.
// The flag is trivially destroyed, so the instance can still read it at exit.
bool gStaticEventAlive = false;
struct StaticEvent {
    StaticEvent() { gStaticEventAlive = true; }
    ~StaticEvent() { gStaticEventAlive = false; }
    Engine::Event<bool> event;
};
// A function-local static is built on the first call, so the exit test decides when the event
// comes to life.
StaticEvent& TheStaticEvent() {
    static StaticEvent e;
    return e;
}

// Joins the event in its constructor and leaves it in its destructor, which needs the event to be
// alive both times.
class LeavesTheStaticEvent : public Singleton<LeavesTheStaticEvent> {
public:
    LeavesTheStaticEvent() : _token(TheStaticEvent().event.Add([](bool) {})) {}
    ~LeavesTheStaticEvent() {
        // Ends the process at once with code 3. The exit test accepts only 0, so a wrong order of
        // destruction shows up as a failure.
        if (!gStaticEventAlive) std::_Exit(3);
        TheStaticEvent().event.Remove(_token);
    }

private:
    Engine::EventToken _token;
};

// At exit the instance is destroyed while the events it leaves still live (a holder built before
// main outlived them: a use after free).
TEST(SingletonExitTest, AnInstanceLeavesStaticEventsBeforeTheyAreDestroyed) {
    // The block runs in a child process, so std::exit can run the static destructors there while
    // the test program goes on. The event is touched first to make it older than the instance;
    // statics are destroyed in reverse order of construction.
    EXPECT_EXIT(
        {
            TheStaticEvent();
            LeavesTheStaticEvent::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SingletonTest, PlainSingletonIsBuiltOnceUnderConcurrentFirstReads) {
    // The counter is shared by the whole process, so it is cleared before the threads start.
    gConstructions = 0;
    std::vector<std::thread> readers;
    // Sized in advance, with one slot for each thread, so the writes need no lock. The slots are
    // read only after the joins.
    std::vector<Counter*> seen(8);
    for (size_t i = 0; i < seen.size(); ++i) readers.emplace_back([i, &seen] { seen[i] = &Counter::Instance(); });
    for (auto& t : readers) t.join();
    EXPECT_EQ(gConstructions.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST_F(SingletonTest, ResetForTestsGivesAFreshInstance) {
    Counter::Instance().Value = 7;
    ResetRegistry::ResetAllForTests();
    EXPECT_EQ(Counter::Instance().Value, 0);
}

class Pauser : public SingletonBehaviour<Pauser> {
    PQ_COMPONENT(Pauser)
public:
    bool FoundItselfInAwake = false;
    // Awake runs while the first Instance call is still creating the component. The nested call
    // must find this same object and not create another.
    void Awake() override { FoundItselfInAwake = Instance().Get() == this; }
};

TEST_F(SingletonTest, ComponentSingletonIsCreatedOnAPersistentObject) {
    auto p = Pauser::Instance();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->gameObject()->name, "[Pauser]");
    // The object sits in the scene that survives scene loads.
    EXPECT_EQ(p->gameObject()->scene().handle, Engine::World::kDontDestroyOnLoadScene);
    EXPECT_TRUE(p->FoundItselfInAwake);
    EXPECT_EQ(Pauser::Instance().Get(), p.Get());
}

// A component already in the scene becomes the instance and its object keeps its name. One added
// later does not take its place.
TEST_F(SingletonTest, ComponentSingletonAdoptsALiveComponentAndKeepsIt) {
    auto* go = Engine::GameObject::Create("Scene Pauser");
    auto* existing = go->AddComponent<Pauser>();
    EXPECT_EQ(Pauser::Instance().Get(), existing);
    EXPECT_EQ(go->name, "Scene Pauser");
    Engine::GameObject::Create("Another")->AddComponent<Pauser>();
    EXPECT_EQ(Pauser::Instance().Get(), existing);
}

TEST_F(SingletonTest, DestroyedInstanceReadsNullAndWarnsOnce) {
    auto p = Pauser::Instance();
    Engine::Destroy(p->gameObject());
    Step();
    // Read twice on purpose: both reads give null, but the warning is expected only once.
    EXPECT_FALSE(Pauser::Instance());
    EXPECT_FALSE(Pauser::Instance());
    int warnings = 0;
    for (auto& e : Engine::Log::Captured())
        if (e.Message == "Pauser has already destroyed, returning null.") {
            ++warnings;
            EXPECT_EQ(e.Type, Engine::LogType::Warning);
        }
    EXPECT_EQ(warnings, 1);
}

class Quiet : public SingletonBehaviour<Quiet> {
    PQ_COMPONENT(Quiet)
};

TEST_F(SingletonTest, FirstReadAfterQuitYieldsNull) {
    // A live component is there to be found, yet the first read comes after the quit and gives
    // null. Quitting stops the lookup itself.
    Engine::GameObject::Create("Scene Quiet")->AddComponent<Quiet>();
    Engine::Application::Quit();
    EXPECT_FALSE(Quiet::Instance());
    EXPECT_TRUE(Engine::Log::Contains("Quiet has already destroyed, returning null.", Engine::LogType::Warning));
}

// The counterpart of the test above: an instance that was found before the quit is still returned.
TEST_F(SingletonTest, InstanceReadBeforeQuitStaysWhileItsObjectLives) {
    auto q = Quiet::Instance();
    Engine::Application::Quit();
    EXPECT_EQ(Quiet::Instance().Get(), q.Get());
}

TEST_F(SingletonTest, StrayDuplicateDestroyedDoesNotShutTheInstanceDown) {
    auto p = Pauser::Instance();
    auto* stray = Engine::GameObject::Create("Stray")->AddComponent<Pauser>();
    // Destroying a second component of the type must not mark the type as shutting down, because
    // the real instance is still alive.
    Engine::DestroyImmediate(stray);
    Step();
    EXPECT_FALSE(Pauser::IsShuttingDown());
    EXPECT_EQ(Pauser::Instance().Get(), p.Get());
}

TEST_F(SingletonTest, NewWorldStartsTheLookupAfresh) {
    Pauser::Instance();
    // The old world is destroyed before the new one is built. Assigning directly would construct
    // the second while the first still existed.
    world.reset();
    world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
    auto p = Pauser::Instance();
    ASSERT_TRUE(p);
    EXPECT_FALSE(Pauser::IsShuttingDown());
}

// The override below would hide the base's Initialize without arguments, so a using declaration
// brings it back and makes it public.
class Store : public AsyncSingleton<Store> {
public:
    using AsyncSingleton<Store>::Initialize;
    int Starts = 0;
    SetResult Report;

protected:
    void Initialize(SetResult setResult) override {
        ++Starts;
        // Keeps the callback instead of answering, so the test chooses when the result arrives.
        Report = setResult;
    }
};

TEST_F(SingletonTest, AsyncSingletonKeepsItsFirstResultEverywhere) {
    auto& store = Store::Instance();
    std::vector<R> ready, states;
    // Subscribe calls back at once with the current value and init set. That call is skipped to
    // record changes only.
    store.State().Subscribe([&](bool init, R r) {
        if (!init) states.push_back(r);
    });
    EXPECT_EQ(store.State().Value(), R::FailedToInitialize);
    store.WhenReady([&](R r) { ready.push_back(r); });
    store.Initialize();
    // Nothing holds back a second start at this level: the start code runs again and Starts
    // becomes 2.
    store.Initialize();
    EXPECT_EQ(store.Starts, 2);
    store.Report(R::Initialized);
    // The first result stands. The second WhenReady below also receives Initialized, which makes
    // two entries, one for each callback.
    store.Report(R::FailedToInitialize);
    store.WhenReady([&](R r) { ready.push_back(r); });
    EXPECT_EQ(ready, (std::vector<R>{R::Initialized, R::Initialized}));
    EXPECT_EQ(states, (std::vector<R>{R::Initialized}));
    EXPECT_TRUE(store.IsReady());
}

TEST_F(SingletonTest, AsyncSingletonReportAfterResetIsHarmless) {
    Store::Instance().Initialize();
    // The copied callback outlives its store. Calling it after the reset must neither throw nor
    // make the new instance ready.
    auto report = Store::Instance().Report;
    ResetRegistry::ResetAllForTests();
    EXPECT_NO_THROW(report(R::Initialized));
    EXPECT_FALSE(Store::Instance().IsReady());
}

class Loader : public AsyncSingletonBehaviour<Loader> {
    PQ_COMPONENT(Loader)
public:
    using AsyncSingletonBehaviour<Loader>::Initialize;
    SetResult Report;

protected:
    void Initialize(SetResult setResult) override { Report = setResult; }
};

TEST_F(SingletonTest, AsyncBehaviourTakesLaterResultsIntoStateOnly) {
    auto loader = Loader::Instance();
    std::vector<R> ready, states;
    int initialized = 0;
    loader->State().Subscribe([&](bool init, R r) {
        if (!init) states.push_back(r);
    });
    loader->WhenReady([&](R r) { ready.push_back(r); });
    loader->Initialize();
    loader->Report(R::FailedToInitialize);
    // The first result was a failure, so this callback is not kept for the later success and the
    // count stays 0. The same request made after the success runs at once.
    loader->WhenInitialized([&] { ++initialized; });
    loader->Report(R::Initialized);
    EXPECT_EQ(ready, (std::vector<R>{R::FailedToInitialize}));
    EXPECT_EQ(states, (std::vector<R>{R::Initialized}));  // FailedToInitialize was already the value
    EXPECT_EQ(initialized, 0);
    loader->WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(initialized, 1);
}

TEST_F(SingletonTest, AsyncBehaviourReportAfterItsObjectIsGoneIsHarmless) {
    auto loader = Loader::Instance();
    loader->Initialize();
    // Copied out first, since the member goes away together with the component.
    auto report = loader->Report;
    Engine::DestroyImmediate(loader->gameObject());
    EXPECT_NO_THROW(report(R::Initialized));
}

}  // namespace
