/*
 * Serves remote values from the Admost client, with the module's default converted to the
 * requested kind as the client's fallback. Initialize answers at once when there is no bridge or
 * it is ready; otherwise a timeout runs until OnBridgeReady reports the outcome on the main
 * thread. GetValue does not depend on that outcome, but it needs a default stored under the key.
 */
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/sdk/admost/Admost.h"
#include "platform/sdk/remote-values/RemoteValues.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::SolvaneModule::Services::Admost {

using Platform::Sdk::RemoteValues;
using Tinkwell::InitializationResult;

AdmostRemoteConfigService::AdmostRemoteConfigService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

void AdmostRemoteConfigService::RegisterToModule() { Solvane::RegisterService(kServiceName, Self().lock()); }

void AdmostRemoteConfigService::Initialize(SetResult setResult) {
    _initResult = std::move(setResult);
    // This path starts no timeout, so there is none to stop.
    if (!_bridge || _bridge->Ready()) {
        _initResult(InitializationResult::Initialized);
        return;
    }
    StartTimeout(std::string(Tinkwell::Managers::TimeoutManager::InitializationContext), true);
    auto weak = Self();
    _bridge->WhenReady([weak](InitializationResult result) {
        // The bridge may answer on another thread, so the result is posted to the main thread, and
        // the service is locked only there, in case it is gone by the time the post runs.
        Tinkwell::Utilities::MainThreadDispatcher::RunOnMainThread([weak, result] {
            if (auto self = weak.lock()) self->OnBridgeReady(result);
        });
    });
}

void AdmostRemoteConfigService::OnBridgeReady(InitializationResult result) {
    StopTimeout(std::string(Tinkwell::Managers::TimeoutManager::InitializationContext));
    if (result != InitializationResult::Initialized) SetFailureReason(Tinkwell::FailureReason::ThirdParty);
    // Any result other than Initialized is reported as FailedToInitialize.
    _initResult(result == InitializationResult::Initialized ? result : InitializationResult::FailedToInitialize);
}

namespace {

// The module's default converted as a number: numbers as they are, bools as 0/1, text parsed.
double DefaultNumber(const RemoteValue& value) {
    if (auto b = value.TryGet<bool>()) return *b ? 1 : 0;
    auto text = RemoteValues::TextOf(value).value_or("");
    if (auto d = RemoteValues::ToDouble(text)) return *d;
    throw std::invalid_argument("the default \"" + text + "\" is not a number");
}

// A 64-bit integer is returned directly, since going through double would lose exactness above
// 2^53. A default readable only as a double is cut toward zero, so 2.9 becomes 2.
int64_t DefaultLong(const RemoteValue& value) {
    if (auto i = value.TryGet<int64_t>()) return *i;
    auto text = RemoteValues::TextOf(value).value_or("");
    if (auto l = RemoteValues::ToLong(text)) return *l;
    return static_cast<int64_t>(DefaultNumber(value));
}

// Text that reads as a bool wins; otherwise a non-zero number is true, and a default that is
// neither throws from DefaultNumber.
bool DefaultBool(const RemoteValue& value) {
    auto text = RemoteValues::TextOf(value).value_or("");
    if (auto b = RemoteValues::ToBool(text)) return *b;
    return DefaultNumber(value) != 0;
}

}  // namespace

RemoteValue AdmostRemoteConfigService::GetValue(RemoteFieldType type, const std::string& key) {
    const RemoteValue* fallback = Solvane::Instance().DefaultRemoteVariables().Find(key);
    if (!fallback) {
        Logger().Error(key + " isn't in defaultValues dictionary. Returning\"default\"...");
        return RemoteValue();
    }
    auto& client = Platform::Sdk::Admost::Instance();
    // The default is converted inside the lambdas, so only the conversion the kind needs runs.
    // Converting up front would throw for a text default such as "hello" even when a string is
    // asked for.
    return ReadAs(
        type, [&] { return client.GetRemoteConfigBool(key, DefaultBool(*fallback)); },
        [&] { return client.GetRemoteConfigLong(key, DefaultLong(*fallback)); },
        [&] { return client.GetRemoteConfigDouble(key, DefaultNumber(*fallback)); },
        [&] { return client.GetRemoteConfigString(key, RemoteValues::TextOf(*fallback).value_or("")); });
}

void RegisterAdmostRemoteConfigService() {
    AdmostRemoteConfigService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::SolvaneModule::Services::Admost
