/*
 * Drives the event, reachability and pause managers through changes to the engine's application
 * state and a simulated clock, then checks the events raised, the static values and the log lines.
 * A manager comes to life through Instance, Inject or the registered hooks, and where a test does
 * this relative to its subscription decides whether it sees the first raise. Key presses and
 * reachability are polled, so their effects show after the world has stepped or advanced. Focus,
 * pause and quit are checked straight after the call, with no step between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/framework/RuntimeServices.h"
#include "tests/publisher/framework/FrameworkTest.h"

using namespace OrvendellGames::Tinkwell::Managers;
using Engine::Application;
using ::testing::ElementsAre;

namespace {

class ManagersTest : public FrameworkTesting::FrameworkTest {};

// ---- global events -------------------------------------------------------------------------

TEST_F(ManagersTest, GlobalEventsManagerIsOneEvenWhenReadBeforeItsHook) {
    // Asking for the instance creates the manager before any hook is registered. The hook that
    // runs in Boot must then find this object instead of adding a second one, hence the pointer
    // comparison and the count of one.
    auto early = GlobalEventsManager::Instance();
    RuntimeServices::RegisterHooks();
    world->Boot();
    EXPECT_EQ(GlobalEventsManager::Instance().Get(), early.Get());
    EXPECT_EQ(Engine::FindObjectsOfType<GlobalEventsManager>().size(), 1u);
    EXPECT_EQ(early->gameObject()->name, "Global Events Manager");
}

TEST_F(ManagersTest, BackKeyRaisesWithTheActivePopup) {
    bool down = false;
    GlobalEventsManager::SetBackKeySource([&down] { return down; });
    std::vector<std::string> seen;
    // The handler receives the name last given to ActiveUI, so the press before any popup and the
    // press after it give two different entries.
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid.Add([&](std::string name) { seen.push_back(name); });
    GlobalEventsManager::Inject();
    // The key is still up here, so this step adds nothing. It is then held down over the next two
    // steps and raises on both: three steps give two entries, because the source is read on every
    // step and a release is not needed.
    Step();
    down = true;
    Step();
    GlobalEventsManager::ActiveUI("RatingPopup");
    Step();
    GlobalEventsManager::ActiveUI("");
    EXPECT_THAT(seen, ElementsAre("", "RatingPopup"));
    EXPECT_THAT(Lines("Global Events Manager"),
                ElementsAre(Line("Sending closing signal for "), Line("Active UI is RatingPopup"),
                            Line("Sending closing signal for RatingPopup"), Line("There is no active UI.")));
}

TEST_F(ManagersTest, SaveIsRaisedOnEveryPauseChangeAndOnQuit) {
    RuntimeServices::RegisterHooks();
    world->Boot();
    int saves = 0;
    GlobalEventsManager::Save.Subscribe([&] { ++saves; });
    Application::SetFocus(false);
    EXPECT_TRUE(PauseStateManager::Paused.Value());
    Application::SetFocus(true);
    EXPECT_FALSE(PauseStateManager::Paused.Value());
    // Losing focus turns Paused on and regaining it turns Paused off, and each change raises Save
    // once, which makes two. Quit raises the third with no change of focus before it.
    EXPECT_EQ(saves, 2);
    Application::Quit();
    EXPECT_EQ(saves, 3);
}

TEST_F(ManagersTest, ActiveUIAfterShutdownDoesNothing) {
    auto manager = GlobalEventsManager::Instance();
    GlobalEventsManager::ActiveUI("Popup");
    // The local handle outlives the destroyed object. After the next step the static calls must
    // cope with a manager that is gone: the setter does nothing, and "Other" does not come back
    // from the getter.
    Engine::Destroy(manager->gameObject());
    Step();
    EXPECT_NO_THROW(GlobalEventsManager::ActiveUI("Other"));
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "");
    // A pause change is another way to reach the manager, because Save is raised on it. It must
    // not throw once the object is gone either.
    EXPECT_NO_THROW(Application::SetPause(true));
}

// ---- reachability --------------------------------------------------------------------------

TEST_F(ManagersTest, ReachabilityChangesRaiseAnEventAndALine) {
    std::vector<Reachability> seen;
    InternetConnectionManager::NetworkReachabilityChanged.Add([&](Reachability r) { seen.push_back(r); });
    // Inject reads the reachability at once. The test changes the value before any time passes, so
    // the first ReachableViaLocalArea entry can come from this call alone.
    InternetConnectionManager::Inject();
    Application::internetReachability = Engine::NetworkReachability::NotReachable;
    // Polls come two seconds apart. Advancing 2.1 passes the one at 2.0 and sees NotReachable;
    // another 2.0 brings the clock to 4.1, past the one at 4.0, and sees the network back.
    world->Advance(2.1);
    Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    world->Advance(2.0);
    EXPECT_THAT(seen, ElementsAre(Reachability::ReachableViaLocalArea, Reachability::NotReachable,
                                  Reachability::ReachableViaLocalArea));
    EXPECT_THAT(Lines("[InternetConnectionManager]"),
                ElementsAre(FormattedLine("Internet Reachability changed to: ReachableViaLocalAreaNetwork"),
                            FormattedLine("Internet Reachability changed to: NotReachable"),
                            FormattedLine("Internet Reachability changed to: ReachableViaLocalAreaNetwork")));
}

TEST_F(ManagersTest, ValueAskedBeforeTheFirstPollIsNotRaisedAgain) {
    Application::internetReachability = Engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    // Reading the value stores it as the last known one. The poll started by Inject then finds no
    // difference and raises nothing, although the handler was already added.
    EXPECT_EQ(InternetConnectionManager::NetworkReachability(), Reachability::ReachableViaCarrierData);
    int events = 0;
    InternetConnectionManager::NetworkReachabilityChanged.Add([&](Reachability) { ++events; });
    InternetConnectionManager::Inject();
    Step();
    EXPECT_EQ(events, 0);
}

TEST_F(ManagersTest, PollRunsEveryTwoSecondsOfRealTime) {
    InternetConnectionManager::Inject();
    std::vector<double> at;
    // Added after Inject, so the raise for the starting value is not recorded and the list holds
    // later changes only.
    InternetConnectionManager::NetworkReachabilityChanged.Add(
        [&](Reachability) { at.push_back(world->GetClock().RealtimeSinceStartup()); });
    world->Advance(0.5);
    Application::internetReachability = Engine::NetworkReachability::NotReachable;
    // The change is made at 0.5 and the clock now stands at 1.9, so nothing has been raised. The
    // next 0.2 crosses 2.0. The interval runs from the start of polling; counted from the change
    // it would end at 2.5.
    world->Advance(1.4);
    EXPECT_TRUE(at.empty());
    world->Advance(0.2);
    ASSERT_EQ(at.size(), 1u);
    // The poll runs on a frame, so its time may lie slightly off the exact two seconds.
    EXPECT_NEAR(at[0], 2.0, 0.1);
}

TEST_F(ManagersTest, ThrowingChangeHandlerDoesNotStopThePoll) {
    InternetConnectionManager::Inject();
    int calls = 0;
    InternetConnectionManager::NetworkReachabilityChanged.Add([&](Reachability) {
        ++calls;
        // The handler throws on each call. A second call two seconds later shows that the first
        // exception did not end the polling, and the final value shows that it was still updated.
        throw std::runtime_error("handler failed");
    });
    Application::internetReachability = Engine::NetworkReachability::NotReachable;
    world->Advance(2.1);
    Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    world->Advance(2.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(InternetConnectionManager::NetworkReachability(), Reachability::ReachableViaLocalArea);
}

// ---- pause state ---------------------------------------------------------------------------

struct PauseCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<std::pair<char, bool>> events;  // 'f' focus(hasFocus), 'p' pause(status)
    // What the external getter answers throughout the case.
    bool getter;
    // The value expected in Paused after the last event.
    bool paused;
};

class PauseStateTest : public ManagersTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseStateTest, EachEventDecidesFromItsOwnFlag) {
    const PauseCase& c = GetParam();
    auto manager = PauseStateManager::Instance();
    bool getter = c.getter;
    // The flag is captured by value, so the getter stored in the manager does not point into this
    // function's stack frame.
    manager->SetExternalPauseStateGetter([getter] { return getter; });
    // The last event decides. A pause followed by regained focus ends unpaused, although no resume
    // was sent. The getter matters only when an event asks for a pause: answering false keeps
    // LoseFocusGetterSaysNo unpaused, while answering true does not hold back a resume.
    for (auto [kind, value] : c.events) {
        if (kind == 'f')
            Application::SetFocus(value);
        else
            Application::SetPause(value);
    }
    EXPECT_EQ(PauseStateManager::Paused.Value(), c.paused);
}

INSTANTIATE_TEST_SUITE_P(Events, PauseStateTest,
                         ::testing::Values(PauseCase{"LoseFocus", {{'f', false}}, true, true},
                                           PauseCase{"LoseFocusGetterSaysNo", {{'f', false}}, false, false},
                                           PauseCase{"Pause", {{'p', true}}, true, true},
                                           PauseCase{"FocusBackWhilePaused", {{'p', true}, {'f', true}}, true, false},
                                           PauseCase{"ResumeWhileUnfocused", {{'f', false}, {'p', false}}, true, false},
                                           PauseCase{"PauseAfterFocusBack", {{'f', true}, {'p', true}}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagersTest, EmptyGetterIsRefusedAndThePreviousOneStays) {
    auto manager = PauseStateManager::Instance();
    manager->SetExternalPauseStateGetter([] { return false; });
    EXPECT_FALSE(manager->SetExternalPauseStateGetter(nullptr));
    EXPECT_TRUE(Engine::Log::Contains("You cannot set a null external pause state getter", Engine::LogType::Error));
    EXPECT_TRUE(Engine::Log::Contains("externalPauseStateGetter", Engine::LogType::Error));
    Application::SetPause(true);
    // This tells the two getters apart. The earlier one answers false and keeps the game unpaused;
    // had the null replaced it, the pause would count, as it does when no getter was ever set.
    EXPECT_FALSE(PauseStateManager::Paused.Value());
}

TEST_F(ManagersTest, WithoutAGetterAPauseCountsAsPaused) {
    // The result is not used. The call makes the manager exist before the pause is sent.
    PauseStateManager::Instance();
    Application::SetPause(true);
    EXPECT_TRUE(PauseStateManager::Paused.Value());
}

}  // namespace
