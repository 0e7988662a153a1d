/*
 * Runs the Firebase start as a coroutine that holds the bridge only weakly while it waits. The
 * outcome goes out through the callback that Initialize stored, either from OnDependencies or,
 * when something threw, from OnStartFailure. SetUpCrashReporting then hangs two callbacks on the
 * bridge, one for consent and one for the device id, and both check that the bridge still exists
 * before they use it.
 */
#include "publisher/bridges/OVFirebaseBridge.h"

#include <utility>

#include "publisher/bridges/BridgeThreads.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::Bridges {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Platform::Sdk::DependencyStatus;
using Platform::Sdk::FirebaseCrashlytics;
using Tinkwell::InitializationResult;

OVFirebaseBridge::OVFirebaseBridge() : _logger(Utilities::LogManager::GetLogger(kLoggerName)) {}

void OVFirebaseBridge::Initialize(SetResult setResult) {
    // Stored before the coroutine starts, because its later steps report through this callback.
    _initResult = std::move(setResult);
    Start(Self());
}

Engine::Task<> OVFirebaseBridge::Start(std::weak_ptr<OVFirebaseBridge> weak) {
    // Carries an exception out of the catch blocks, so a failed check and a failure in
    // OnDependencies reach OnStartFailure by the same path.
    std::exception_ptr failure;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    try {
        status = co_await Platform::Sdk::FirebaseApp::Instance().CheckAndFixDependenciesAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    // From here on the strong pointer keeps the bridge alive to the end of the coroutine. If the
    // bridge went away during the wait, nothing is reported.
    auto self = weak.lock();
    if (!self) co_return;
    if (!failure) {
        try {
            self->OnDependencies(status);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) self->OnStartFailure(failure);
    // Crash reporting is set up whatever came of the start.
    try {
        self->SetUpCrashReporting();
    } catch (...) {
        self->OnStartFailure(std::current_exception());
    }
}

void OVFirebaseBridge::OnDependencies(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Logger().Error("Firebase app init result: " + Engine::EnumToString(status));
        SetFailureReason(Tinkwell::FailureReason::ThirdParty);
        _initResult(InitializationResult::FailedToInitialize);
        return;
    }
    // Set before the result is reported, so code that reacts to Initialized already finds the app.
    FirebaseApp = Platform::Sdk::FirebaseApp::Instance().DefaultInstance();
    Logger().Info("Firebase app initialization completed.");
    _initResult(InitializationResult::Initialized);
}

void OVFirebaseBridge::OnStartFailure(std::exception_ptr error) {
    Utilities::Extensions::Log(error, "Failed to initialize Firebase SDK.");
    // A start already reported stays as reported; the exception is only logged.
    if (Tinkwell::IsTerminal(State().Value())) return;
    SetFailureReason(Tinkwell::FailureReason::ThirdParty);
    _initResult(InitializationResult::FailedToInitialize);
}

void OVFirebaseBridge::SetUpCrashReporting() {
    auto weak = Self();
    DataUsageConsentManager::Instance().WhenReady([weak](InitializationResult) {
        auto self = weak.lock();
        if (!self) return;
        // Applies the answer that stands now; the subscription below only covers later changes.
        self->OnConsentUpdated();
        if (!self->_consentSubscription)
            self->_consentSubscription = DataUsageConsentManager::AddConsentUpdated([weak] {
                if (auto s = weak.lock()) s->OnConsentUpdated();
            });
    });
    BridgeThreads::AskAttributionId([weak](const std::string& adid) {
        auto self = weak.lock();
        if (!self) return;
        // Caught here so that a failure to set the id does not travel into the code that delivers
        // it.
        try {
            FirebaseCrashlytics::Instance().SetUserId(adid);
            self->Logger().Debug("Crashlytics user ID: " + adid);
        } catch (...) {
            self->Logger().Error("Setting the Crashlytics user ID failed", std::current_exception());
        }
    });
    Logger().Info("Crashlytics initialization completed.");
}

void OVFirebaseBridge::ApplyCrashConsent() {
    const UserResponse answer = DataUsageConsentManager::GetConsent(kCrashTemplateId);
    // Only Yes turns collection on: No and Unknown both turn it off.
    FirebaseCrashlytics::Instance().SetCrashlyticsCollectionEnabled(answer == UserResponse::Yes);
    Logger().Debug("Crashlytics collection enabled: " + Engine::EnumToString(answer));
}

// Runs inside the consent module's raise: a failure is logged here and goes no further.
void OVFirebaseBridge::OnConsentUpdated() {
    try {
        ApplyCrashConsent();
    } catch (...) {
        Logger().Error("Applying the crash-report consent failed", std::current_exception());
    }
}

}  // namespace OrvendellGames::Bridges
