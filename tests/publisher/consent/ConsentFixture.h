#pragma once
// A fresh world with the shipped assets, the UI, media, localization and consent types
// registered, and helpers that start the consent manager and read what it reported.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/media/MediaRegistration.h"
#include "engine/ui/UiComponents.h"
#include "platform/net/LoopbackHttpServer.h"
#include "publisher/consent/ConsentRegistration.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LocalizationRegistration.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/publisher/consent/FakeConsentService.h"

namespace ConsentTest {

using Manager = OrvendellGames::DataUsageConsent::DataUsageConsentManager;
using OrvendellGames::DataUsageConsent::DataUsageConsentConfig;

class ConsentFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        Engine::RegisterUiComponents();
        Engine::RegisterMediaComponents();
        Engine::RegisterMediaAssetTypes();
        OrvendellGames::Localization::RegisterLocalization();
        OrvendellGames::DataUsageConsent::RegisterDataUsageConsent();
        // The shipped configuration starts the gate at load for the desktop build; tests start it.
        if (auto config = Config()) config->AutoInitialize = false;
        Engine::Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        // Lookups stay on the machine and unanswered (a time-out is 7 s away) unless a test
        // points them at a server of its own.
        silentLookups.On(std::string(DataUsageConsentConfig::kGooglePath), Platform::Net::LoopbackAnswer::Stall());
        silentLookups.On(std::string(DataUsageConsentConfig::kEnginePath), Platform::Net::LoopbackAnswer::Stall());
        Manager::SetLookupBaseUrls(silentLookups.BaseUrl(), silentLookups.BaseUrl());
        // The privacy-policy module has reported; a test that waits on it puts it back.
        Manager::SetPrerequisite(Manager::Prerequisite{
            "PrivacyPolicy", [] { return true; }, [](auto callback) { callback(InitializationResult::Initialized); }});
    }
    void TearDown() override {
        Engine::Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        ModuleFixture::TearDown();
    }

    std::shared_ptr<FakeConsentService> RegisterFake() {
        auto fake = std::make_shared<FakeConsentService>();
        Manager::RegisterService(fake);
        return fake;
    }
    // Starts the module and records what it reports.
    void Start() {
        Manager::Instance().WhenReady([this](InitializationResult r) { reported.push_back(r); });
        Manager::Instance().Initialize();
    }
    // The default popup opens through the dispatcher, at the next frame.
    Engine::GameObject* OpenedPopup() {
        Step();
        return Engine::GameObject::Find("DefaultConsentPopup(Clone)");
    }
    static std::shared_ptr<DataUsageConsentConfig> Config() { return Manager::Config(); }
    // The manager's messages without the context line the logger appends.
    std::vector<std::string> ManagerLines() const {
        std::vector<std::string> out;
        for (std::string line : Lines("DataUsageConsentManager")) out.push_back(line.substr(0, line.find('\n')));
        return out;
    }
    bool Said(const std::string& text) const {
        for (const std::string& line : ManagerLines())
            if (line == text) return true;
        return false;
    }

    std::vector<InitializationResult> reported;
    Platform::Net::LoopbackHttpServer silentLookups;
};

}  // namespace ConsentTest
