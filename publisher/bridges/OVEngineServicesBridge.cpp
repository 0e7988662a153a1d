/*
 * Starts the gaming services in a coroutine queued on the dispatcher and turns its outcome into
 * one bridge result. Exceptions from the client's start and from the follow-up work are both
 * collected in Start and end in OnStartFailure, which decides whether a result is still owed. The
 * user id is passed on only after success has been reported.
 */
#include "publisher/bridges/OVEngineServicesBridge.h"

#include <utility>

#include "platform/sdk/gaming-services/GamingServices.h"
#include "publisher/bridges/BridgeThreads.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::Bridges {

using Platform::Sdk::GamingServices;
using Platform::Sdk::ServicesInitializationState;
using Tinkwell::InitializationResult;

OVEngineServicesBridge::OVEngineServicesBridge() : _logger(Utilities::LogManager::GetLogger(kLoggerName)) {}

void OVEngineServicesBridge::Initialize(SetResult setResult) {
    _initResult = std::move(setResult);
    auto weak = Self();
    // Not awaited: the bridge reports from the start itself.
    Tinkwell::Utilities::MainThreadDispatcher::EnqueueAsync([weak] { Start(weak); });
}

// Static with a weak pointer, so the pending start does not keep the bridge alive; it is locked
// only after the await, and a bridge gone by then gets no report.
Engine::Task<> OVEngineServicesBridge::Start(std::weak_ptr<OVEngineServicesBridge> weak) {
    std::exception_ptr failure;
    try {
        Platform::Sdk::InitializationOptions options;
        options.SetEnvironmentName(kEnvironmentName);
        co_await GamingServices::Instance().InitializeAsync(options);
    } catch (...) {
        failure = std::current_exception();
    }
    auto self = weak.lock();
    if (!self) co_return;
    if (!failure) {
        try {
            self->OnServicesStarted();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) self->OnStartFailure(failure);
}

void OVEngineServicesBridge::OnServicesStarted() {
    const ServicesInitializationState state = GamingServices::Instance().State();
    // The await finishing without an exception is not taken as success; the client's own state
    // decides.
    if (state != ServicesInitializationState::Initialized) {
        Logger().Error("Engine services initialization failed with state: " + Engine::EnumToString(state));
        SetFailureReason(Tinkwell::FailureReason::ThirdParty);
        _initResult(InitializationResult::FailedToInitialize);
        return;
    }
    Logger().Info("Engine services initialization completed.");
    _initResult(InitializationResult::Initialized);
    auto weak = Self();
    BridgeThreads::AskAttributionId([weak](const std::string& adid) {
        auto self = weak.lock();
        if (!self) return;
        GamingServices::Instance().SetExternalUserId(adid);
        self->Logger().Debug("Engine services external user id: " + adid);
    });
}

void OVEngineServicesBridge::OnStartFailure(std::exception_ptr error) {
    // A start already reported stays as reported; the exception is only logged.
    if (Tinkwell::IsTerminal(State().Value())) {
        Logger().Error("Engine services start failed after its result was reported", error);
        return;
    }
    Logger().Error("Engine services initialization failed", error);
    SetFailureReason(Tinkwell::FailureReason::ThirdParty);
    _initResult(InitializationResult::FailedToInitialize);
}

}  // namespace OrvendellGames::Bridges
