/*
 * Brings up the app-events client after the consent module has reported, with one path for a
 * client that is already running and one for a fresh start. Both activate the app, apply consent
 * and then queue the report. Only a successful report subscribes to consent changes, which run the
 * same apply step again, so the remembered answer in _consent is shared by the start and the later
 * updates.
 */
#include "publisher/bridges/OVFacebookBridge.h"

#include <exception>
#include <utility>

#include "platform/sdk/facebook/Facebook.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::Bridges {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Platform::Sdk::Facebook;
using Tinkwell::InitializationResult;

OVFacebookBridge::OVFacebookBridge() : _logger(Utilities::LogManager::GetLogger(kLoggerName)) {}

void OVFacebookBridge::Initialize(SetResult setResult) {
    _initEvent = std::move(setResult);
    auto weak = Self();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, DataUsageConsent::DataUsageConsentManager::Instance(), [weak] {
        if (auto self = weak.lock()) self->StartClient();
    });
}

void OVFacebookBridge::StartClient() {
    Facebook& client = Facebook::Instance();
    // An initialized client is not initialized again; it goes straight to the steps that follow a
    // fresh start.
    if (client.IsInitialized()) {
        client.ActivateApp();
        ApplyConsent();
        Report(true);
        return;
    }
    auto weak = Self();
    // The completion may come on the client's thread; consent is read on the main thread.
    client.Init([weak] {
        Tinkwell::Utilities::MainThreadDispatcher::Enqueue([weak] {
            if (auto self = weak.lock()) self->OnClientStarted();
        });
    });
}

void OVFacebookBridge::OnClientStarted() {
    Facebook& client = Facebook::Instance();
    // The completion callback carries no result, so the client's state is asked whether the start
    // worked.
    const bool started = client.IsInitialized();
    if (started) {
        client.ActivateApp();
        ApplyConsent();
    }
    Report(started);
}

void OVFacebookBridge::Report(bool success) {
    auto weak = Self();
    // The report is queued even when already on the main thread, so the result is not raised from
    // inside StartClient or OnClientStarted.
    Tinkwell::Utilities::MainThreadDispatcher::Enqueue([weak, success] {
        auto self = weak.lock();
        if (!self) return;
        if (!success) {
            self->SetFailureReason(Tinkwell::FailureReason::ThirdParty);
            self->_initEvent(InitializationResult::FailedToInitialize);
            return;
        }
        self->_initEvent(InitializationResult::Initialized);
        // The token check keeps a repeated successful report from adding a second handler, which
        // would apply each consent change twice.
        if (!self->_consentSubscription)
            self->_consentSubscription = DataUsageConsentManager::AddConsentUpdated([weak] {
                if (auto s = weak.lock()) s->OnConsentUpdated();
            });
    });
}

void OVFacebookBridge::ApplyConsent() {
    const UserResponse answer = DataUsageConsentManager::GetConsent(kTemplateId);
    // Unknown does not erase an earlier answer: after Yes, a later Unknown leaves _consent true
    // and true is sent again. With no answer so far, the client's tracking setting is left
    // untouched.
    if (answer != UserResponse::Unknown) _consent = answer == UserResponse::Yes;
    if (_consent) Facebook::Instance().SetAdvertiserTrackingEnabled(*_consent);
    Logger().Info(std::string("Facebook consent: ") +
                  (_consent ? (*_consent ? "True" : "False") : "Unknown"));
}

// A failure here must not stop the consent module's raise for the partners after this one.
void OVFacebookBridge::OnConsentUpdated() {
    try {
        ApplyConsent();
    } catch (...) {
        Logger().Error("Applying the Facebook consent failed", std::current_exception());
    }
}

}  // namespace OrvendellGames::Bridges
