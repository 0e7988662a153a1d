#pragma once
// The game scene from its shipped prefab with a remote offer list of the test's choosing, the
// inventory up, and the ads module ready on a mediation service the test drives by hand (its
// rewarded video shows when asked and closes when the test says). The device clock starts at a
// fixed local time; Wait moves it as while the game is away, without frames. KillAndRelaunch
// builds the scene again on only what the settings store had committed, as after a killed process.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/TimeEvent/Scripts/TimeEventCompletePage.h"
#include "game/TimeEvent/Scripts/TimeEventFailPage.h"
#include "game/TimeEvent/Scripts/TimeEventInfoPanel.h"
#include "game/TimeEvent/Scripts/TimeEventOfferPage.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/GameFixture.h"
#include "tests/publisher/ads/FakeMediationService.h"

namespace GameTesting {

class TimedEventFixture : public GameFixture {
public:
    using Controller = PelliquinStudio::Scripts::TimeLevelEventController;
    using Panel = PelliquinStudio::Scripts::TimeEventPanel;
    using Page = PelliquinStudio::Scripts::TimeEventPage;

    // 2026-03-14 09:00:00 local time, three hours ahead of UTC.
    static Engine::DateTime StartOfTest() { return Engine::DateTime::FromParts(2026, 3, 14, 9, 0, 0); }

    // What the settings store has committed of the event's keys.
    struct Stored {
        int active = 0;
        std::string record;
        std::string start;
    };

protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        auto& clock = world->GetClock();
        clock.SetLocalOffset(Engine::TimeSpan::FromHours(3));
        clock.SetUtcNow(StartOfTest() - Engine::TimeSpan::FromHours(3));
        storeFolder = folder;
        StartAds();
    }

public:
    // The scene, its hub initialized on its first frame, with this remote offer list.
    PelliquinStudio::Scripts::GameManager* Launch(const std::string& offerLevels = "15, 45") {
        using namespace PelliquinStudio::Scripts;
        lastOfferLevels = offerLevels;
        root = InstantiateShipped("Prefabs/Game");
        if (!root) return nullptr;
        hub = root->GetComponent<GameManager>();
        auto remote = std::make_shared<Data::RemoteConfigAdmost>();
        remote->EventLevelsJson = offerLevels;
        hub->RemoteConfigManager->_remoteConfigAdmost = remote;
        Step(kFrame);
        return hub;
    }

    Controller& Event() const { return *hub->TimeLevelEventController; }
    Panel& EventPanel() const { return *hub->UIManager->TimeEventPanel; }
    PelliquinStudio::Scripts::EventManager& Events() const { return *hub->EventManager; }
    int Hints() const { return hub->HintUtilityController->GetOwnedHintCount(); }

    // The pages that are open (a destroyed one goes at the end of its frame).
    std::vector<Page*> Pages() const {
        std::vector<Page*> open;
        for (Page* page : EventPanel().GetComponentsInChildren<Page>())
            if (!page->IsPageDestroyed()) open.push_back(page);
        return open;
    }
    // The one open page when it is of kind P.
    template <class P>
    P* OnlyPage() const {
        const auto open = Pages();
        return open.size() == 1 ? dynamic_cast<P*>(open.front()) : nullptr;
    }
    // A page button pressed, then the frame it takes the page to go.
    void Press(const Engine::Ref<PelliquinStudio::Scripts::CustomButton>& button) {
        ASSERT_TRUE(button.Get());
        button->Click();
        Step(kFrame);
    }

    void StartLevel(int currentLevelId) {
        PelliquinStudio::Scripts::Data::PlayerData::CurrentLevelId(currentLevelId);
        Events().StartLevel();
    }
    void FinishLevels(int count) {
        for (int i = 0; i < count; ++i) Events().LevelCompleted();
    }
    // At an offer level, the offer taken.
    void AcceptOffer() {
        StartLevel(15);
        auto* offer = OnlyPage<PelliquinStudio::Scripts::TimeEventOfferPage>();
        ASSERT_TRUE(offer);
        Press(offer->_startButton);
    }
    // A running event as an earlier run left it in the settings store.
    static void StoreRunningEvent(const std::string& record, const std::string& start) {
        Engine::PlayerPrefs::SetInt(Controller::kIsEventActiveKey, 1);
        Engine::PlayerPrefs::SetString("EventSaveDataJson", record);
        Engine::PlayerPrefs::SetString("TimeSaveJson", start);
    }
    // The device clock moves on while no frame runs (the game in the background or closed).
    void Wait(Engine::TimeSpan span) { world->GetClock().AdvanceRealTime(span.TotalSeconds()); }

    // The rewarded video the game asked for closes, watched to the end or not.
    void CloseVideo(bool watched) {
        mediation->rewarded->showing = false;
        mediation->rewarded->Closed.Raise(watched);
    }
    std::vector<std::optional<std::string>> VideoTags() const { return mediation->rewarded->tags; }

    Stored Committed() const {
        auto store = Engine::SettingsStore::Open(storeFolder / Engine::PlayerPrefs::FileName);
        if (!store) return {};
        return {store->GetInt(Controller::kIsEventActiveKey, 0), store->GetString("EventSaveDataJson", ""),
                store->GetString("TimeSaveJson", "")};
    }

    // The process killed: the scene goes without quitting, and a new one starts on a copy of what
    // the settings store had committed.
    void KillAndRelaunch() {
        namespace fs = std::filesystem;
        const fs::path next = folder / ("relaunch" + std::to_string(++launches));
        fs::create_directories(next);
        for (const char* suffix : {"", "-wal"}) {
            const fs::path file = storeFolder / (std::string(Engine::PlayerPrefs::FileName) + suffix);
            if (fs::exists(file)) fs::copy_file(file, next / file.filename());
        }
        Engine::Destroy(root);
        Step(kFrame);
        ASSERT_TRUE(Engine::PlayerPrefs::Open(next));
        storeFolder = next;
        PelliquinStudio::Scripts::InputController::ResetForTests();
        Launch(lastOfferLevels);
    }

    PelliquinStudio::Scripts::GameManager* hub = nullptr;
    std::shared_ptr<AdsTesting::FakeMediationService> mediation;

private:
    void StartAds() {
        namespace Z = OrvendellGames::ZelvarModule;
        mediation = std::make_shared<AdsTesting::FakeMediationService>();
        Z::Zelvar::RegisterService(mediation);
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        OrvendellGames::DrumletModule::Drumlet::Instance().Initialize();
        Z::Zelvar::Instance().Initialize();
        mediation->Answer(OrvendellGames::Tinkwell::InitializationResult::Initialized);
        Step(kFrame);
    }

    Engine::GameObject* root = nullptr;
    std::filesystem::path storeFolder;
    std::string lastOfferLevels;
    int launches = 0;
};

}  // namespace GameTesting
