/*
 * Runs the Firebase start as a chain of asynchronous steps: settings, defaults, fetch, activation.
 * Step makes each client call and Continue posts the following step to the main thread, whether
 * the call succeeded or failed. A failure sets _abortActivation, which makes FetchSettled skip
 * activation and GetValue answer from the module's defaults instead of the client. Callbacks hold
 * the service weakly, so the chain ends quietly if it is destroyed.
 */
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"

#include <exception>
#include <utility>

#include "platform/sdk/remote-values/RemoteValues.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::SolvaneModule::Services::Firebase {

using Platform::Sdk::FirebaseException;
using Tinkwell::InitializationResult;

FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

void FirebaseRemoteConfigService::RegisterToModule() { Solvane::RegisterService(kServiceName, Self().lock()); }

std::shared_ptr<FirebaseRemoteConfigServiceConfig> FirebaseRemoteConfigService::ServiceConfig() {
    // The flag is separate from the pointer so that a failed load, which leaves null, is
    // remembered and not tried again. UseConfig sets it too, so a supplied configuration is not
    // replaced by a loaded one.
    if (!_configLoaded) {
        _config = Tinkwell::Utilities::OVUtility::LoadConfig<FirebaseRemoteConfigServiceConfig>();
        _configLoaded = true;
    }
    return _config;
}

void FirebaseRemoteConfigService::UseConfig(std::shared_ptr<FirebaseRemoteConfigServiceConfig> config) {
    _config = std::move(config);
    _configLoaded = true;
}

// Needs a non-null _config, so it may be called only after Initialize has checked it. Starting and
// stopping must use the same context, which is why both get it from here.
std::string FirebaseRemoteConfigService::TimeoutContext() {
    return _config->CustomInitializationTimeoutContext ? std::string(kTypeName)
                                                       : std::string(Tinkwell::Managers::TimeoutManager::InitializationContext);
}

void FirebaseRemoteConfigService::Initialize(SetResult setResult) {
    _initResult = std::move(setResult);
    if (!ServiceConfig()) {
        Logger().Error("Config is null");
        AbortInitialization(Tinkwell::FailureReason::InvalidConfig);
        return;
    }
    // With this option the timeout also covers the bridge check below. Without it, a bridge that
    // is absent or already ready means no timeout runs at all.
    if (_config->StartTimeoutBeforeFirebaseSdkReady) {
        StartTimeout(TimeoutContext(), true);
        _timeoutStarted = true;
    }
    if (!_bridge || _bridge->Ready()) {
        OnBridgeReady(InitializationResult::Initialized);
        return;
    }
    // _timeoutStarted keeps the timeout from being started twice when the option above has already
    // done it.
    if (!_timeoutStarted) {
        StartTimeout(TimeoutContext(), true);
        _timeoutStarted = true;
    }
    auto weak = Self();
    _bridge->WhenReady([weak](InitializationResult result) {
        if (auto self = weak.lock()) self->OnBridgeReady(result);
    });
}

void FirebaseRemoteConfigService::OnBridgeReady(InitializationResult result) {
    // With StopTimeoutAfterFetchingComplete set, the timeout is left running here and FetchSettled
    // stops it, so it covers the fetch as well as the bridge.
    if (!_config->StopTimeoutAfterFetchingComplete && _timeoutStarted) {
        StopTimeout(TimeoutContext());
        _timeoutStarted = false;
    }
    if (result != InitializationResult::Initialized) {
        Logger().Error("Firebase is failed to initialize");
        AbortInitialization(Tinkwell::FailureReason::ThirdParty);
        return;
    }
    Continue(&FirebaseRemoteConfigService::ConfigureFirebase);
}

// The flag is set before the result is reported because whoever receives the result may call
// GetValue at once, and that must already read the module's defaults. No code here clears the flag
// again.
void FirebaseRemoteConfigService::AbortInitialization(Tinkwell::FailureReason reason) {
    SetFailureReason(reason);
    _abortActivation = true;
    if (_initResult) _initResult(InitializationResult::FailedToInitialize);
}

// An exception that escapes a step is caught here, since nothing above the posted call could
// handle it for this service. It aborts the start and posts no further step, unlike a failure the
// client reports, after which the chain goes on.
void FirebaseRemoteConfigService::Continue(Next next) {
    auto weak = Self();
    Tinkwell::Utilities::MainThreadDispatcher::RunOnMainThread([weak, next] {
        auto self = weak.lock();
        if (!self) return;
        try {
            (self.get()->*next)();
        } catch (...) {
            self->Logger().Error("Error occured while ConfigureFirebase", std::current_exception());
            self->AbortInitialization(Tinkwell::FailureReason::ThirdParty);
        }
    });
}

// Rethrowing is the way to look inside an exception_ptr, which must not be null. Only a
// FirebaseException adds its code and message to the text; other kinds are still passed to the
// logger as the pointer.
void FirebaseRemoteConfigService::StepFailed(const std::string& name, std::exception_ptr error) {
    std::string text = "Error occured while " + name + ". ";
    try {
        std::rethrow_exception(error);
    } catch (const FirebaseException& e) {
        text += "Error code: " + std::to_string(e.ErrorCode()) + " " + e.what();
    } catch (...) {
    }
    Logger().Error(text, error);
    AbortInitialization(Tinkwell::FailureReason::ThirdParty);
}

// Makes one client call and arranges for next to run after it. The name is used only in the
// failure log.
void FirebaseRemoteConfigService::Step(const std::string& name,
                                       const std::function<void(Client::Done, Client::Failed)>& call, Next next) {
    auto weak = Self();
    Client::Done done = [weak, next] {
        if (auto self = weak.lock()) self->Continue(next);
    };
    Client::Failed failed = [weak, name, next](const FirebaseException& e) {
        auto self = weak.lock();
        if (!self) return;
        // The client's exception is copied because the reference need not outlive this callback,
        // while the log call runs later on the main thread.
        auto error = std::make_exception_ptr(e);
        // Posted before the next step, so with posts run in order _abortActivation is already set
        // when that step starts. Swapping the two could let FetchSettled activate after a failed
        // fetch.
        Tinkwell::Utilities::MainThreadDispatcher::RunOnMainThread([weak, name, error] {
            if (auto s = weak.lock()) s->StepFailed(name, error);
        });
        self->Continue(next);
    };
    try {
        call(std::move(done), std::move(failed));
    } catch (...) {
        // The call itself threw. Steps already run on the main thread, so the failure is recorded
        // directly and the next step is posted as usual.
        StepFailed(name, std::current_exception());
        Continue(next);
    }
}

void FirebaseRemoteConfigService::ConfigureFirebase() {
    // Without custom settings the client keeps its own, and SetDefaults follows directly without
    // another post.
    if (!_config->CustomConfigSettings) {
        SetDefaults();
        return;
    }
    Logger().Debug("Set config settings");
    Platform::Sdk::FirebaseConfigSettings settings{_config->fetchTimeout, _config->minimumFetchInterval};
    Step(
        "SetConfigSettings",
        [settings](Client::Done done, Client::Failed failed) {
            Client::Instance().SetConfigSettings(settings, std::move(done), std::move(failed));
        },
        &FirebaseRemoteConfigService::SetDefaults);
}

void FirebaseRemoteConfigService::SetDefaults() {
    Logger().Debug("Set defaults");
    Step(
        "SetDefaults",
        [](Client::Done done, Client::Failed failed) {
            Platform::Sdk::RemoteValueMap defaults;
            for (auto& [key, value] : Solvane::Instance().DefaultRemoteVariables())
                if (auto text = Platform::Sdk::RemoteValues::TextOf(value)) defaults[key] = *text;
            Client::Instance().SetDefaults(std::move(defaults), std::move(done), std::move(failed));
        },
        &FirebaseRemoteConfigService::DefaultsSettled);
}

void FirebaseRemoteConfigService::DefaultsSettled() {
    // Reached after a failed SetDefaults as well, so the flag alone does not prove the client has
    // the defaults; GetValue checks _abortActivation beside it.
    _firebaseDefaultConfigReady = true;
    Fetch();
}

void FirebaseRemoteConfigService::Fetch() {
    Logger().Debug("Fetch configurations");
    // Copied into locals so the lambda needs no pointer to the service. The duration counts only
    // when CustomFetchCacheDuration is set; otherwise the client's own fetch interval applies.
    const bool custom = _config->CustomFetchCacheDuration;
    const uint64_t expiration = _config->fetchCacheDuration;
    Step(
        "Fetch",
        [custom, expiration](Client::Done done, Client::Failed failed) {
            if (custom) Client::Instance().Fetch(expiration, std::move(done), std::move(failed));
            else Client::Instance().Fetch(std::move(done), std::move(failed));
        },
        &FirebaseRemoteConfigService::FetchSettled);
}

void FirebaseRemoteConfigService::FetchSettled() {
    if (_config->StopTimeoutAfterFetchingComplete && _timeoutStarted) {
        StopTimeout(TimeoutContext());
        _timeoutStarted = false;
    }
    // Any earlier failure in the chain, not just a failed fetch, skips activation and goes
    // straight to Complete.
    if (_abortActivation) {
        Complete();
        return;
    }
    Logger().Debug("Activate configurations");
    Step(
        "ActivateFirebase",
        [](Client::Done done, Client::Failed failed) {
            // The client's bool is dropped, so both outcomes lead to Complete; only the failed
            // callback counts as an error.
            Client::Instance().Activate([done = std::move(done)](bool) { done(); }, std::move(failed));
        },
        &FirebaseRemoteConfigService::Complete);
}

void FirebaseRemoteConfigService::Complete() {
    if (_initResult) _initResult(InitializationResult::Initialized);
}

RemoteValue FirebaseRemoteConfigService::GetValue(RemoteFieldType type, const std::string& key) {
    // Before the defaults step has settled, and after an abort, the module's default is returned
    // in the kind it was stored in and type is not consulted. A key without a default gives null.
    if (!_firebaseDefaultConfigReady || _abortActivation) {
        if (const RemoteValue* value = Solvane::Instance().DefaultRemoteVariables().Find(key)) return *value;
        Logger().Warn(key + " isn't in defaultValues dictionary. Returning\"default\"...");
        return RemoteValue();
    }
    auto& client = Client::Instance();
    return ReadAs(
        type, [&] { return client.GetBoolean(key); }, [&] { return client.GetLong(key); },
        [&] { return client.GetDouble(key); }, [&] { return client.GetString(key); });
}

void RegisterFirebaseRemoteConfigService() {
    FirebaseRemoteConfigService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::SolvaneModule::Services::Firebase
