#pragma once
// Base of a service that plugs into a module (an analytics service, a remote-configuration
// provider, a mediation adapter). No configuration, enabled or internet check and no late retry;
// the start may be limited by a named time-out context. The service's hook (Inject) registers it
// with its module.
#include <memory>
#include <string>

#include "engine/core/LoadHooks.h"
#include "publisher/framework/InitializationState.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/TimeoutManager.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Tinkwell {

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
class Service : public InitializationState {
public:
    static TService& Instance() { return detail::LazyInstance<TService>::Get(); }
    static TModule& Module() { return TModule::Instance(); }
    static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }

    // As the module's, and with a method name: a Warn line now and an Info line when it runs.
    void WhenInitialized(std::function<void()> callback, const std::string& methodName = {}) {
        if (Ready()) {
            if (callback) callback();
            return;
        }
        if (!methodName.empty()) Logger().Warn(methodName + " will be invoked after successful initialization");
        std::weak_ptr<InitializationState> self = Weak();
        InitializationState::WhenInitialized([self, callback = std::move(callback), methodName] {
            if (callback) callback();
            auto s = self.lock();
            if (s && !methodName.empty()) s->Logger().Info(methodName + " invoked after successful initialization");
        });
    }

    static void Inject() { static_cast<Service&>(Instance()).RegisterToModule(); }
    static void RegisterHooks(Engine::LoadPhase phase = Engine::LoadPhase::BeforeSceneLoad) {
        Engine::LoadHooks::Register(phase, OrvendellGames::Utilities::TypeName::Of<TService>() + ".Inject",
                                    [] { TService::Inject(); });
    }

protected:
    // The service for callbacks that must not keep it alive.
    std::weak_ptr<TService> Self() { return std::static_pointer_cast<TService>(Weak().lock()); }
    bool AbortInitializationOnTimeout() const { return _abortInitializationOnTimeout; }
    virtual void RegisterToModule() = 0;

    // Limits the start by the named context (created with the default when new; one that has
    // already timed out times the service out at once).
    void StartTimeout(const std::string& context, bool abortInitializationOnTimeout) {
        _abortInitializationOnTimeout = abortInitializationOnTimeout;
        auto manager = Managers::TimeoutManager::Instance();
        if (!manager) {
            Logger().Error("The time-out manager has shut down; the start has no time limit.");
            return;
        }
        std::weak_ptr<InitializationState> self = Weak();
        manager->StartListeningForTimeout(context, this, kTimeoutKey, [self] {
            if (auto s = self.lock()) static_cast<Service*>(s.get())->OnTimeout();
        });
    }
    void StopTimeout(const std::string& context) {
        if (auto manager = Managers::TimeoutManager::Existing())
            manager->StopListeningForTimeout(context, this, kTimeoutKey);
    }

    StartRules Rules() const override { return {}; }

private:
    static constexpr const char* kTimeoutKey = "OnTimeout";

    // Does not look at the state: a service stops its time-out when it reports.
    void OnTimeout() {
        if (auto manager = Managers::TimeoutManager::Existing())
            manager->StopListeningForTimeout(std::string(Managers::TimeoutManager::InitializationContext), this,
                                             kTimeoutKey);
        SetFailureReason(Tinkwell::FailureReason::Timeout);
        if (_abortInitializationOnTimeout) SetState(InitializationResult::FailedToInitialize);
    }

    bool _abortInitializationOnTimeout = true;
};

}  // namespace OrvendellGames::Tinkwell
