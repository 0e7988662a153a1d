#pragma once
// The Firebase analytics service under the real module, over the recording client stand-in, the
// Firebase bridge on its app stand-in and the attribution stand-in's device id, with the consent
// module's answers set by the test.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/DeviceInfo.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "platform/os/InstallSource.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/InitializationState.h"
#include "publisher/framework/Logger.h"
#include "tests/publisher/analytics/QuintrelFixture.h"
#include "tests/publisher/consent/FakeConsentService.h"

namespace FirebaseTesting {

using namespace QuintrelTesting;
using OrvendellGames::DataUsageConsent::ConsentMapType;
using OrvendellGames::DataUsageConsent::DataUsageConsentManager;
using OrvendellGames::DataUsageConsent::UserResponse;
using OrvendellGames::QuintrelModule::Services::Firebase::FirebaseAnalyticsService;
using OrvendellGames::Bridges::OVFirebaseBridge;
using Platform::Sdk::Adjust;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;
using Platform::Sdk::FirebaseApp;
using Platform::Sdk::ConsentStatus;
using Platform::Sdk::ConsentType;
using Platform::Sdk::FirebaseAnalytics;
using Platform::Sdk::LoggedEvent;
using Platform::Sdk::Parameter;

// A bridge whose start the test reports, from any thread.
class TestBridge : public OrvendellGames::Tinkwell::InitializationState {
public:
    using InitializationState::Initialize;
    TestBridge() : _logger(std::make_shared<OrvendellGames::Utilities::Logger>("Firebase Bridge")) {}
    OrvendellGames::Utilities::ILog& Logger() override { return *_logger; }
    void Report(InitializationResult result) { SetState(result); }

protected:
    StartRules Rules() const override { return {}; }
    void Initialize(SetResult) override {}

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
};

class FirebaseFixture : public QuintrelFixture {
protected:
    void SetUp() override {
        QuintrelFixture::SetUp();
        Platform::Sdk::RegisterAdjustStandIn();
        Platform::Sdk::RegisterFirebaseAppStandIn();
        Platform::Sdk::RegisterFirebaseAnalyticsStandIn();
        ResetStandIns();
        Adjust::Instance().SetAdid("adid-42");
        Adjust::Instance().SetAnswer("GetAdid", AnswerPlan::Inline());
        FirebaseAnalyticsService::Inject();
    }

    static FirebaseAnalyticsService& Service() { return FirebaseAnalyticsService::Instance(); }
    static FirebaseAnalytics& Client() { return FirebaseAnalytics::Instance(); }
    static InitializationResult ServiceState() { return Service().State().Value(); }
    static OVFirebaseBridge& Bridge() { return OVFirebaseBridge::Instance(); }
    // The service's start as the module runs it, with the bridge already started.
    void StartReady() {
        FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies", AnswerPlan::Inline());
        Bridge().Initialize();
        ASSERT_TRUE(Bridge().Ready());
        Service().Initialize();
    }
    // Replaces the Firebase bridge by one the test reports.
    std::shared_ptr<TestBridge> UseTestBridge() {
        auto bridge = std::make_shared<TestBridge>();
        bridge->Initialize();
        Service().UseBridge(bridge);
        return bridge;
    }
    // The client's stream without the start's user id, properties and consent.
    static std::vector<std::string> EventLines() {
        std::vector<std::string> out;
        for (auto& line : Client().TraceLines())
            if (line.rfind("LogEvent ", 0) == 0) out.push_back(line);
        return out;
    }
    // The service's messages, without the context line the logger appends.
    static std::vector<std::string> ServiceLines() {
        std::vector<std::string> out;
        for (std::string line : Lines("Quintrel-Firebase")) out.push_back(line.substr(0, line.find("\n[")));
        return out;
    }
    static bool Said(const std::string& text) {
        for (const std::string& line : Lines("Quintrel-Firebase"))
            if (line.rfind(text, 0) == 0) return true;
        return false;
    }
    // The consent platform's answers: template answers by id, and vendor 755's consent with the
    // purposes that have consent.
    std::shared_ptr<ConsentTest::FakeConsentService> Consent(std::optional<bool> analyticsTemplate,
                                                             std::optional<std::vector<int>> vendorPurposes) {
        auto fake = std::make_shared<ConsentTest::FakeConsentService>();
        DataUsageConsentManager::RegisterService(fake);
        fake->ConsentRequired = true;
        fake->Map = ConsentMapType{};
        if (analyticsTemplate) (*fake->Map)["diWdt4yLB"] = *analyticsTemplate;
        if (vendorPurposes) {
            Platform::Tcf::TcfMap tcf;
            tcf.VendorConsents = Platform::Tcf::IdSet(1000);
            tcf.VendorConsents.Add(755);
            tcf.VendorLegitimateInterests = Platform::Tcf::IdSet(1000);
            for (int purpose : *vendorPurposes) tcf.PurposeConsents.Add(purpose);
            DataUsageConsentManager::TcfMap(tcf);
        }
        return fake;
    }

};

}  // namespace FirebaseTesting
