/*
 * Starts the services through the plan's answer and keeps the state, the external user id and the
 * environment name under one mutex. InitializeAsync records the call, sets the state to
 * Initializing and gives Answer two callbacks that settle the task. Both set the state before they
 * settle it, so code that waits on the task finds the new state. OnReset returns the three fields
 * to their start values.
 */
#include "platform/sdk/gaming-services/GamingServices.h"

#include <utility>

namespace Platform::Sdk {

GamingServices& GamingServices::Instance() {
    static GamingServices instance;
    return instance;
}

GamingServices::GamingServices() : StandIn(kClientName) {}

Engine::Task<> GamingServices::InitializeAsync(const InitializationOptions& options) {
    Record("Initialize", {{"environment", options.EnvironmentName().value_or("")}});
    {
        // The lock must end before Answer: an Inline plan runs the success callback inside that
        // call, and SetState takes the same non-recursive mutex.
        std::lock_guard lock(_mutex);
        _environmentName = options.EnvironmentName();
        _state = ServicesInitializationState::Initializing;
    }
    Engine::TaskCompletionSource<> done;
    Answer(
        "Initialize", {},
        [this, done](const nlohmann::json& data) mutable {
            ServicesInitializationState state = ServicesInitializationState::Initialized;
            // Without a state member the start ends Initialized. With {"state": "Initializing"}
            // the task still succeeds and the state stays Initializing; a non-string or unknown
            // name faults the task.
            if (auto it = data.find("state"); it != data.end()) {
                if (!it->is_string() || !Engine::EnumTryParse(it->get<std::string>(), state)) {
                    SetState(ServicesInitializationState::Uninitialized);
                    done.TrySetException(std::make_exception_ptr(
                        ServicesInitializationException("bad Initialize data: unknown state " + it->dump())));
                    return;
                }
            }
            SetState(state);
            done.TrySetResult();
        },
        [this, done](const Failure& f) mutable {
            SetState(ServicesInitializationState::Uninitialized);
            done.TrySetException(std::make_exception_ptr(
                ServicesInitializationException(f.Message.empty() ? f.Error : f.Message)));
        });
    return done.GetTask();
}

ServicesInitializationState GamingServices::State() const {
    std::lock_guard lock(_mutex);
    return _state;
}

void GamingServices::SetState(ServicesInitializationState state) {
    std::lock_guard lock(_mutex);
    _state = state;
}

void GamingServices::SetExternalUserId(const std::string& userId) {
    Record("SetExternalUserId", {{"userId", userId}});
    std::lock_guard lock(_mutex);
    _externalUserId = userId;
}

std::optional<std::string> GamingServices::ExternalUserId() const {
    std::lock_guard lock(_mutex);
    return _externalUserId;
}

std::optional<std::string> GamingServices::EnvironmentName() const {
    std::lock_guard lock(_mutex);
    return _environmentName;
}

void GamingServices::OnReset() {
    std::lock_guard lock(_mutex);
    _state = ServicesInitializationState::Uninitialized;
    _externalUserId.reset();
    _environmentName.reset();
}

// The first use of the instance runs the StandIn constructor, which adds it to the registry; a
// second call finds it built and adds nothing.
void RegisterGamingServicesStandIn() {
    GamingServices::Instance();
}

}  // namespace Platform::Sdk
