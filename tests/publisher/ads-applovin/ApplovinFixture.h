#pragma once
// The mediation service over the real consent module (steered through a fake consent platform)
// and fresh stand-ins of the mediation, header-bidding and attribution clients.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace ApplovinTesting {

using OrvendellGames::DataUsageConsent::Area;
using OrvendellGames::DataUsageConsent::ConsentMapType;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using OrvendellGames::ZelvarModule::Services::Applovin::ApplovinMediationService;
using OrvendellGames::ZelvarModule::Services::Applovin::ApplovinMediationServiceConfig;
using Platform::Sdk::AmazonAds;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;
using Platform::Sdk::MaxAdFormat;
using MaxClient = Platform::Sdk::Applovin;

inline constexpr const char* kLogger = "Zelvar-Applovin";

class ApplovinFixture : public ConsentTest::ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        Platform::Sdk::RegisterApplovinStandIn();
        Platform::Sdk::RegisterAmazonAdsStandIn();
        Platform::Sdk::RegisterAdjustStandIn();
        ResetStandIns();
        fake = RegisterFake();
        fake->CollectConsent = false;
        fake->Region = Area::Safe;
        fake->Map = ConsentMapType{};
        // An answer already given: the consent module finishes without a popup.
        Engine::PlayerPrefs::SetInt("userConsent", 1);
        Adjust().SetAnswer("GetAdid", AnswerPlan::Immediate().With({{"adid", "adid-42"}}));
    }

    static ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }
    static MaxClient& Max() { return MaxClient::Instance(); }
    static AmazonAds& Amazon() { return AmazonAds::Instance(); }
    static Platform::Sdk::Adjust& Adjust() { return Platform::Sdk::Adjust::Instance(); }

    // The consent module reports success.
    void SettleConsent() {
        Start();
        fake->Report(InitializationResult::Initialized);
        ASSERT_EQ(reported.size(), 1u);
    }
    // The player's answer for a template: none takes it out of the map.
    void Answer(const std::string& templateId, std::optional<bool> consent) {
        ConsentMapType map = *fake->Map;
        map.Remove(templateId);
        if (consent) map.Add(templateId, *consent);
        fake->Map = map;
    }
    void RaiseConsentUpdated() { fake->Updated.Raise(); }

    // Starts the service and records what it reports.
    void StartService() {
        Service().WhenReady([this](InitializationResult r) { serviceReported.push_back(r); });
        Service().Initialize();
    }

    // The service's messages without the context line the logger appends.
    static std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Lines(kLogger)) out.push_back(line.substr(0, line.find('\n')));
        return out;
    }
    static bool Said(const std::string& text) {
        for (const std::string& line : Said())
            if (line == text) return true;
        return false;
    }

    std::shared_ptr<ConsentTest::FakeConsentService> fake;
    std::vector<InitializationResult> serviceReported;
};

}  // namespace ApplovinTesting
