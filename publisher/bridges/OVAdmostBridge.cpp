/*
 * Runs the mediation client's start as a chain: wait for the consent module, load and check the
 * settings, fill one record with app id, consent and region, then hand it to the client. The
 * client's answer returns to the main thread and ends in a single report, either success or a
 * failure with its reason. Callbacks hold the bridge weakly, so a step whose bridge is gone does
 * nothing.
 */
#include "publisher/bridges/OVAdmostBridge.h"

#include <utility>

#include "platform/sdk/admost/Admost.h"
#include "publisher/bridges/BridgeThreads.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::Bridges {

using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Tinkwell::InitializationResult;

OVAdmostBridge::OVAdmostBridge() : _logger(Utilities::LogManager::GetLogger(kLoggerName)) {
    // The static local adds the reset entry once, with the first bridge constructed, because the
    // values it restores are shared by all instances.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        IsChildApp = false;
                                        UserConsentGiven = false;
                                        IsGDPRRequired = false;
                                        IsCCPARequired = false;
                                        _admostConfig.reset();
                                    }),
                                    true);
    (void)registered;
}

void OVAdmostBridge::Initialize(SetResult setResult) {
    _initEvent = std::move(setResult);
    auto weak = Self();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, DataUsageConsent::DataUsageConsentManager::Instance(), [weak] {
        if (auto self = weak.lock()) self->StartClient();
    });
}

void OVAdmostBridge::Fail(Tinkwell::FailureReason reason) {
    // The reason is set before the result goes out, so code reacting to the failure can already
    // read it.
    SetFailureReason(reason);
    _initEvent(InitializationResult::FailedToInitialize);
}

void OVAdmostBridge::StartClient() {
    _admostConfig = Tinkwell::Utilities::OVUtility::LoadConfig<AdmostConfig>();
    if (!_admostConfig) {
        Fail(Tinkwell::FailureReason::InvalidConfig);
        return;
    }
    if (_admostConfig->AndroidAppId.empty()) {
        Logger().Error("Application ID is invalid!");
        Fail(Tinkwell::FailureReason::InvalidConfig);
        return;
    }
    Platform::Sdk::AdmostConfiguration record;
    record.AppId = _admostConfig->AndroidAppId;
    // The child flag is read only here, so the game has to set it before the consent module
    // reports.
    record.UserChild = IsChildApp ? "1" : "0";
    record.IsHuaweiApp = _admostConfig->IsHuaweiApp;
    record.IsApiHttps = _admostConfig->IsApiHttps;
    const UserResponse answer = DataUsageConsentManager::GetConsent(ADMOST_TEMPLATE_ID);
    // An answer other than Yes or No leaves UserConsent at the record's default. A player in
    // California who answered No gives UserConsent "0", SubjectToGDPR "0" and SubjectToCCPA "1".
    if (answer == UserResponse::Yes)
        record.UserConsent = "1";
    else if (answer == UserResponse::No)
        record.UserConsent = "0";
    Logger().Info("Admost consent: " + Engine::EnumToString(answer));
    const Area area = DataUsageConsentManager::CurrentArea();
    record.SubjectToGDPR = area == Area::EuropeEconomicArea ? "1" : "0";
    record.SubjectToCCPA = area == Area::California ? "1" : "0";

    auto weak = Self();
    Platform::Sdk::Admost::Instance().Initialize(record, [weak](bool success, const std::string& error) {
        BridgeThreads::OnMain([weak, success, error] {
            if (auto self = weak.lock()) self->OnInitialized(success, error);
        });
    });
}

void OVAdmostBridge::OnInitialized(bool success, const std::string& error) {
    if (!success) {
        Logger().Error("OnInitialized: " + error);
        Fail(Tinkwell::FailureReason::ThirdParty);
        return;
    }
    Logger().Info("OnInitialized");
    // Success is reported before the device id is requested, so the start does not depend on the
    // attribution client answering.
    _initEvent(InitializationResult::Initialized);
    auto weak = Self();
    BridgeThreads::AskAttributionId([weak](const std::string& adid) {
        auto self = weak.lock();
        if (!self) return;
        Platform::Sdk::Admost::Instance().SetAttributionUserId(adid);
        self->Logger().Debug("Admost SDK adjust user id: " + adid);
    });
}

}  // namespace OrvendellGames::Bridges
