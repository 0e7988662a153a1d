#pragma once
// The attribution service over a fresh attribution stand-in and the real consent module, steered
// through a fake consent platform (answers per template id, the region, the TCF record) as the
// bridges' tests steer it. The service is registered with the analytics module through its hook;
// tests start it themselves and may register a scripted Firebase analytics service beside it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/facebook/Facebook.h"
#include "platform/tcf/TcfMap.h"
#include "publisher/analytics/adjust/AdjustAnalyticsService.h"
#include "publisher/framework/Logger.h"
#include "tests/publisher/analytics/QuintrelFixture.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace AdjustTesting {

using OrvendellGames::DataUsageConsent::Area;
using OrvendellGames::DataUsageConsent::ConsentMapType;
using OrvendellGames::QuintrelModule::Quintrel;
using OrvendellGames::QuintrelModule::Services::Adjust::AdjustAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Adjust::AdjustAnalyticsServiceConfig;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;
using Client = Platform::Sdk::Adjust;

class AdjustFixture : public ConsentTest::ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        Platform::Sdk::RegisterAdjustStandIn();
        Platform::Sdk::RegisterFacebookStandIn();
        ResetStandIns();
        fake = RegisterFake();
        fake->Region = Area::Safe;
        fake->Map = ConsentMapType{};
        // An answer already given: the consent module finishes without a popup.
        Engine::PlayerPrefs::SetInt("userConsent", 1);
        // Reports the client sends of its own accord are fired by the tests that want them.
        client().SetAnswer("Attribution", AnswerPlan::Never());
        AdjustAnalyticsService::Inject();
    }

    static Client& client() { return Client::Instance(); }
    static AdjustAnalyticsService& Service() { return AdjustAnalyticsService::Instance(); }
    static InitializationResult State() { return Service().State().Value(); }
    static void Started() {
        Service().Initialize();
        ASSERT_EQ(State(), InitializationResult::Initialized);
    }

    // The player's answer for a template: true "1", false "0", none: not in the map.
    void Answer(const std::string& templateId, std::optional<bool> consent) {
        ConsentMapType map = *fake->Map;
        map.Remove(templateId);
        if (consent) map.Add(templateId, *consent);
        fake->Map = map;
    }
    // Vendor 755's TCF record: none (Unknown), or consent (Yes/No) for each purpose list.
    static void Google(std::optional<bool> adPersonalization, std::optional<bool> adUserData) {
        if (!adPersonalization && !adUserData) {
            ConsentTest::Manager::TcfMap(std::nullopt);
            return;
        }
        Platform::Tcf::TcfMap map;
        map.VendorConsents = Platform::Tcf::IdSet(AdjustAnalyticsService::kGoogleVendorId);
        map.VendorConsents.Add(AdjustAnalyticsService::kGoogleVendorId);
        if (adPersonalization.value_or(false))
            for (int p : AdjustAnalyticsService::AdPersonalizationPurposes) map.PurposeConsents.Add(p);
        if (adUserData.value_or(false))
            for (int p : AdjustAnalyticsService::AdUserDataPurposes) map.PurposeConsents.Add(p);
        ConsentTest::Manager::TcfMap(map);
    }
    // The consent module reports success; afterwards the platform's updates reach its ConsentUpdated.
    void SettleConsent() {
        Start();
        fake->Report(InitializationResult::Initialized);
        ASSERT_EQ(reported, std::vector<InitializationResult>{InitializationResult::Initialized});
    }
    void RaiseConsentUpdated() { fake->Updated.Raise(); }

    // A scripted Firebase analytics service registered with the module.
    static std::shared_ptr<QuintrelTesting::RecordingFirebase> AddFirebase() {
        auto firebase = std::make_shared<QuintrelTesting::RecordingFirebase>();
        Quintrel::RegisterService(firebase);
        return firebase;
    }

    // The trace lines from the first one that starts with `prefix` on.
    static std::vector<std::string> TraceFrom(const std::string& prefix) {
        std::vector<std::string> lines = client().TraceLines();
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return {it, lines.end()};
    }
    // The trace lines of one call, in order.
    static std::vector<std::string> Trace(const std::string& call) {
        std::vector<std::string> out;
        for (const std::string& line : client().TraceLines())
            if (line == call || line.rfind(call + "(", 0) == 0) out.push_back(line);
        return out;
    }
    // The service's messages without the application identifier the logger appends.
    static std::vector<std::string> Said() {
        std::vector<std::string> out;
        const std::string suffix = "\n[" + OrvendellGames::Utilities::Logger::ApplicationIdentifier() + "]";
        for (std::string line : Lines(std::string(AdjustAnalyticsService::kLoggerName))) {
            if (size_t at = line.rfind(suffix); at != std::string::npos) line.erase(at);
            out.push_back(line);
        }
        return out;
    }
    static bool Said(const std::string& text) {
        for (const std::string& line : Said())
            if (line == text) return true;
        return false;
    }
    static size_t Count(const std::string& text) {
        size_t n = 0;
        for (const std::string& line : Said()) n += line == text;
        return n;
    }

    std::shared_ptr<ConsentTest::FakeConsentService> fake;
};

}  // namespace AdjustTesting
