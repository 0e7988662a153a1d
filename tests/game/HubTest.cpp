/*
 * Checks the order in which the hub starts its managers, what it does once they are up, and how
 * its event manager passes raised events to listeners. MakeHub builds a hub whose managers are
 * wrapped in Noting, and each wrapper appends its type's name to one shared list before running
 * the real initialization. A single frame then runs the hub, and the tests compare that list and
 * the visible side effects. The event tests need no hub: they work on a lone EventManager and
 * collect what its listeners hear as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/CameraManager.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/AnalyticsManager.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/DiamondManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InAppNotificationManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/TimeManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"
#include "publisher/crosspromo/Flarimond.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Strings = std::vector<std::string>;

// The hub's whole order, as the game runs it; managers that are not built yet are in it too.
const Strings kManagerOrder = {"RemoteConfigManager", "LocalizationManager", "DailyNotificationManager",
                               "EventManager",        "SpecialLevelManager", "UIManager",
                               "InAppNotificationManager", "CameraManager",  "LevelManager",
                               "TriviaQuizManager",   "AudioManager",        "DiamondManager",
                               "AnalyticsManager",    "AdvertisementManager", "HintUtilityController",
                               "TimeManager",         "TimeLevelEventController", "InputController"};

// One list shared by the Noting managers of a test. It is a function-local static and so outlives
// a test, which is why SetUp has to clear it before a hub is built.
Strings& Initialized() {
    static Strings order;
    return order;
}

// A manager that notes its initialization by its type's name, then initializes as itself.
template <class M>
class Noting : public M {
public:
    // The name is noted before the real Initialize runs, so the list shows the order in which
    // initializations begin, even if one of them should not finish.
    void Initialize(GameManager* gameManager) override {
        Initialized().push_back(std::string(M::kTypeName));
        M::Initialize(gameManager);
    }
};

// Whether `part` keeps the order of `whole`.
bool InOrder(const Strings& part, const Strings& whole) {
    // A single cursor walks forward through whole, so gaps are fine but going back is not. Looking
    // for UIManager and then EventManager fails: after UIManager the search resumes at
    // InAppNotificationManager and reaches the end. An empty part is in order, and a name given
    // twice would have to occur twice in whole.
    auto at = whole.begin();
    for (const std::string& name : part) {
        at = std::find(at, whole.end(), name);
        if (at == whole.end()) return false;
        ++at;
    }
    return true;
}

class HubTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Initialized().clear();
        StartLocalization("en");
    }
    // A hub with the managers that exist, each noting its initialization, and a loading screen.
    GameManager* MakeHub() {
        auto* root = Engine::GameObject::Create("Game");
        // The root stays inactive while children are added and references are filled in, and it is
        // activated as the last step. The hub therefore comes alive with its references complete.
        root->SetActive(false);
        auto* hub = root->AddComponent<GameManager>();
        hub->UIManager = Engine::Ref<UIManager>(Engine::GameObject::Create("UI", root)->AddComponent<Noting<UIManager>>());
        hub->EventManager =
            Engine::Ref<EventManager>(Engine::GameObject::Create("Events", root)->AddComponent<Noting<EventManager>>());
        auto* localization = Engine::GameObject::Create("Localization", root)->AddComponent<Noting<LocalizationManager>>();
        // The text store has to be in place before the root is activated, because
        // LocalizationManager is among the managers the first frame initializes.
        localization->_rawDataStore = Engine::Resources::Load<OrvendellGames::Localization::RawDataStore>("Localization/Game");
        hub->LocalizationManager = Engine::Ref<LocalizationManager>(localization);
        hub->CameraManager =
            Engine::Ref<CameraManager>(Engine::GameObject::Create("Camera", root)->AddComponent<Noting<CameraManager>>());
        hub->TimeManager =
            Engine::Ref<TimeManager>(Engine::GameObject::Create("Time", root)->AddComponent<Noting<TimeManager>>());
        hub->AudioManager = Engine::Ref<AudioManager>(Engine::GameObject::Create("Audio", root)->AddComponent<Noting<AudioManager>>());
        hub->AnalyticsManager =
            Engine::Ref<AnalyticsManager>(Engine::GameObject::Create("Analytics", root)->AddComponent<Noting<AnalyticsManager>>());
        hub->Advertisements = Engine::Ref<AdvertisementManager>(
            Engine::GameObject::Create("Advertisements", root)->AddComponent<Noting<AdvertisementManager>>());
        hub->TimeLevelEventController = Engine::Ref<TimeLevelEventController>(
            Engine::GameObject::Create("TimedEvent", root)->AddComponent<Noting<TimeLevelEventController>>());
        hub->SpecialLevelManager = Engine::Ref<SpecialLevelManager>(
            Engine::GameObject::Create("SpecialLevels", root)->AddComponent<Noting<SpecialLevelManager>>());
        hub->InAppNotificationManager = Engine::Ref<InAppNotificationManager>(
            Engine::GameObject::Create("Badge", root)->AddComponent<Noting<InAppNotificationManager>>());
        hub->DiamondManager =
            Engine::Ref<DiamondManager>(Engine::GameObject::Create("Diamonds", root)->AddComponent<Noting<DiamondManager>>());
        auto* canvas = Engine::GameObject::Create("Loading", root);
        // The loading canvas starts inactive so that finding it active after the first frame
        // proves the hub opened it.
        canvas->SetActive(false);
        auto* loading = canvas->AddComponent<Init>();
        loading->_canvas = Engine::Ref<Engine::Canvas>(canvas->AddComponent<Engine::Canvas>());
        loading->_loadingBar = Engine::Ref<Engine::Slider>(canvas->AddComponent<Engine::Slider>());
        hub->LoadingScreen = Engine::Ref<Init>(loading);
        root->SetActive(true);
        return hub;
    }
};

TEST_F(HubTest, InitializesTheManagersThatExistInTheFixedOrderOnItsFirstFrame) {
    GameManager* hub = MakeHub();
    EXPECT_TRUE(Initialized().empty()) << "nothing before the whole root is in place";
    Step(kFrame);
    // MakeHub creates these in another order, UI first, then Events, then Localization, so this
    // list cannot come from the order of creation. It names 12 of the 18 entries of kManagerOrder;
    // the hub has to pass over the six it holds no manager for.
    EXPECT_EQ(Initialized(), (Strings{"LocalizationManager", "EventManager", "SpecialLevelManager", "UIManager",
                                      "InAppNotificationManager", "CameraManager", "AudioManager", "DiamondManager",
                                      "AnalyticsManager", "AdvertisementManager", "TimeManager", "TimeLevelEventController"}));
    EXPECT_TRUE(InOrder(Initialized(), kManagerOrder));
    EXPECT_EQ(GameManager::Instance(), hub);
    EXPECT_TRUE(hub->IsInitialized());
    EXPECT_EQ(hub->EventManager->GetGameManager(), hub) << "each manager knows its hub";
    // A second frame would append names again if the hub repeated its initialization; the count
    // has to stay at 12.
    Step(kFrame);
    EXPECT_EQ(Initialized().size(), 12u) << "once only";
}

TEST_F(HubTest, ThenMarksTheFirstSessionOverSaysItIsReadyAndStartsTheLoadingScreen) {
    GameManager* hub = MakeHub();
    Step(kFrame);
    // Two separate flags: FirstSession is already 0 after the hub's first frame, while
    // IsFirstSession stays 1 for the rest of the session and drops to 0 at Quit.
    EXPECT_EQ(Data::PlayerData::FirstSession(), 0);
    EXPECT_EQ(Data::PlayerData::IsFirstSession(), 1) << "that one changes when the application quits";
    EXPECT_TRUE(Engine::Log::Contains("Game-Ready", Engine::LogType::Log));
    EXPECT_TRUE(hub->LoadingScreen->LoadingCanvas()->gameObject()->activeSelf());
    Engine::Application::Quit();
    EXPECT_EQ(Data::PlayerData::IsFirstSession(), 0);
}

TEST_F(HubTest, AsksTheCrossPromotionModuleToStartWithoutWaitingForIt) {
    auto& crossPromotion = OrvendellGames::FlarimondModule::Flarimond::Instance();
    crossPromotion.Initialize();  // as the start-up chain does
    MakeHub();
    Step(kFrame);
    // The module was started above, so the hub's own request comes second and is answered with
    // this error. The error is thus the evidence that the hub asked, and the check after it shows
    // that the hub finished regardless.
    EXPECT_TRUE(Engine::Log::Contains("Initialization already started or done!", Engine::LogType::Error));
    EXPECT_TRUE(GameManager::Instance()->IsInitialized());
}

TEST_F(HubTest, TheFontFollowsTheLanguage) {
    GameManager* hub = MakeHub();
    hub->GameFont = Engine::Resources::Load<Engine::Font>("Fonts/Default");
    hub->ThaiFont = Engine::Resources::Load<Engine::Font>("Fonts/Thai");
    EXPECT_EQ(hub->FontFor("th"), hub->ThaiFont);
    // Right-to-left languages and an empty code get the game font too.
    for (const char* code : {"en", "ar", "he", "tr", ""}) EXPECT_EQ(hub->FontFor(code), hub->GameFont) << code;
}

// One raise operation of the event hub and what its listener hears.
struct RaiseCase {
    // The name does double duty: it becomes the test's name, so it must be unique and made of
    // letters, digits or underscores, and the test compares it to choose the unrelated event.
    std::string name;
    std::function<void(EventManager&)> raise;
    std::function<void(EventManager&, Strings&)> listen;
    Strings heard;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

// Builds the listen half of a case from a pointer to one of the manager's events. The listener
// turns the values into text, with bools as 1 or 0, so values 5, true, false become "raised 5 1 0"
// and an event without values gives just "raised". It keeps a reference to heard, so that list
// must still exist whenever the event is raised.
template <class... A>
std::function<void(EventManager&, Strings&)> On(Engine::Event<A...> EventManager::*event) {
    return [event](EventManager& hub, Strings& heard) {
        (hub.*event).Add([&heard](A... values) {
            std::string text = "raised";
            ((text += " " + std::to_string(values)), ...);
            heard.push_back(text);
        });
    };
}

class EventHubRaises : public GameTesting::GameFixture, public testing::WithParamInterface<RaiseCase> {};

TEST_P(EventHubRaises, ItsEventWithTheValuesOnlyWhenItHasAListener) {
    const RaiseCase& c = GetParam();
    auto* hub = Engine::GameObject::Create("Events")->AddComponent<EventManager>();
    Strings heard;
    // This raise also shows that nothing is stored for later: a queued event would reach the
    // listener added next and leave two entries in heard.
    c.raise(*hub);  // nobody listens: nothing is raised, nothing fails
    c.listen(*hub, heard);
    // A listener of another event hears nothing of this one.
    Strings other;
    (c.name == "StartGame" ? On(&EventManager::OnHintUsed) : On(&EventManager::OnStartGame))(*hub, other);
    c.raise(*hub);
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(other.empty());
}

// LevelCompleted and LevelFailed raise the same event, OnLevelFinished, and differ just in its
// bool, hence "raised 1" and "raised 0".
INSTANTIATE_TEST_SUITE_P(
    Game, EventHubRaises,
    testing::Values(RaiseCase{"StartGame", &EventManager::StartGame, On(&EventManager::OnStartGame), {"raised"}},
                    RaiseCase{"StartLevel", &EventManager::StartLevel, On(&EventManager::OnLevelStarted), {"raised"}},
                    RaiseCase{"LevelCompleted", &EventManager::LevelCompleted, On(&EventManager::OnLevelFinished),
                              {"raised 1"}},
                    RaiseCase{"LevelFailed", &EventManager::LevelFailed, On(&EventManager::OnLevelFinished), {"raised 0"}},
                    RaiseCase{"RestartGame", &EventManager::RestartGame, On(&EventManager::OnLevelRestarted), {"raised"}},
                    RaiseCase{"HintUsed", &EventManager::HintUsed, On(&EventManager::OnHintUsed), {"raised"}},
                    RaiseCase{"ReadyForInters", &EventManager::ReadyForInters, On(&EventManager::OnReadyForInters),
                              {"raised"}},
                    RaiseCase{"ChangeDiamondAmount", [](EventManager& h) { h.ChangeDiamondAmount(120); },
                              On(&EventManager::OnChangeDiamondAmount), {"raised 120"}},
                    RaiseCase{"AddDiamond", [](EventManager& h) { h.AddDiamond(5, true, false); },
                              On(&EventManager::OnAddDiamond), {"raised 5 1 0"}},
                    RaiseCase{"OpenDecisionLevel", &EventManager::OpenDecisionLevel,
                              On(&EventManager::OnSpecialLevelOpened), {"raised"}},
                    RaiseCase{"CloseDecisionLevel", &EventManager::CloseDecisionLevel,
                              On(&EventManager::OnSpecialLevelClosed), {"raised"}}),
    [](const testing::TestParamInfo<RaiseCase>& info) { return info.param.name; });

TEST_F(HubTest, ListenersHearInSubscriptionOrderAndADeadOneNotAtAll) {
    auto* hub = Engine::GameObject::Create("Events")->AddComponent<EventManager>();
    Strings heard;
    // This second EventManager serves merely as an owner that can be destroyed; its own events are
    // not used.
    auto* dying = Engine::GameObject::Create("dying")->AddComponent<EventManager>();
    hub->OnStartGame.Add([&heard] { heard.push_back("level flow"); });
    // Passing an owner ties the listener to that object's life. It is placed between two ownerless
    // listeners, so the test also shows that dropping it neither stops the later one nor changes
    // their order.
    hub->OnStartGame.Add(dying, "dying", [&heard] { heard.push_back("dead"); });
    hub->OnStartGame.Add([&heard] { heard.push_back("audio"); });
    // Destroyed at once, so the owner is already gone when the event is raised on the next line.
    Engine::DestroyImmediate(dying->gameObject());
    hub->StartGame();
    EXPECT_EQ(heard, (Strings{"level flow", "audio"}));
}

}  // namespace
