#pragma once
// The bridges over the real consent module, steered through a fake consent platform: the
// player's answers per template id and the region are fields, the module reports when a test
// settles it. Every client the bridges call is a fresh stand-in.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/admost/Admost.h"
#include "platform/sdk/facebook/Facebook.h"
#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "platform/sdk/gaming-services/GamingServices.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace BridgeTesting {

using OrvendellGames::DataUsageConsent::Area;
using OrvendellGames::DataUsageConsent::ConsentMapType;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;

class BridgeFixture : public ConsentTest::ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        RegisterAllStandIns();
        fake = RegisterFake();
        fake->CollectConsent = false;
        fake->Region = Area::Safe;
        fake->Map = ConsentMapType{};
        // An answer already given: the module finishes without a popup.
        Engine::PlayerPrefs::SetInt("userConsent", 1);
    }

    static void RegisterAllStandIns() {
        Platform::Sdk::RegisterAdmostStandIn();
        Platform::Sdk::RegisterAdjustStandIn();
        Platform::Sdk::RegisterFacebookStandIn();
        Platform::Sdk::RegisterFirebaseAppStandIn();
        Platform::Sdk::RegisterGamingServicesStandIn();
        ResetStandIns();
    }

    // The consent module reports success (or, with `succeed` false, fails: disabled).
    void SettleConsent(bool succeed = true) {
        if (!succeed) Config()->Enabled(false);
        Start();
        if (succeed) fake->Report(InitializationResult::Initialized);
        ASSERT_EQ(reported.size(), 1u);
        ASSERT_EQ(reported[0],
                  succeed ? InitializationResult::Initialized : InitializationResult::FailedToInitialize);
    }
    // The player's answer for a template: true "1", false "0", none: not in the map.
    void Answer(const std::string& templateId, std::optional<bool> consent) {
        ConsentMapType map = *fake->Map;
        map.Remove(templateId);
        if (consent) map.Add(templateId, *consent);
        fake->Map = map;
    }
    // The platform tells the module the answers changed; it raises ConsentUpdated.
    void RaiseConsentUpdated() { fake->Updated.Raise(); }

    // A logger's messages without the context line the logger appends.
    static std::vector<std::string> Said(const std::string& logger) {
        std::vector<std::string> out;
        for (const std::string& line : Lines(logger)) out.push_back(line.substr(0, line.find('\n')));
        return out;
    }
    static bool Said(const std::string& logger, const std::string& text) {
        for (const std::string& line : Said(logger))
            if (line == text) return true;
        return false;
    }

    std::shared_ptr<ConsentTest::FakeConsentService> fake;
};

}  // namespace BridgeTesting
