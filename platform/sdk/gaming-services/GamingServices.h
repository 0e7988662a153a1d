#pragma once
// The engine vendor's gaming services: started asynchronously with options that name the
// environment, a state that tells how far the start got, and the external user id the services
// tag their data with.
//
// The control side picks the start's answer through the kit's plans, keyed "Initialize":
//   success ends the task with the state in data {"state": "<ServicesInitializationState name>"}
//   (default "Initialized"); a Fail plan puts the state back to Uninitialized and faults the task
//   with ServicesInitializationException (its message, else its error); Never leaves the state
//   Initializing and the task pending. The task continues on the main thread.
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Task.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class ServicesInitializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ServicesInitializationState : int32_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };

class InitializationOptions {
public:
    InitializationOptions& SetEnvironmentName(std::string name) {
        _environmentName = std::move(name);
        return *this;
    }
    const std::optional<std::string>& EnvironmentName() const { return _environmentName; }

private:
    std::optional<std::string> _environmentName;
};

class GamingServices : public StandIn {
public:
    static constexpr const char* kClientName = "GamingServices";

    static GamingServices& Instance();
    GamingServices();

    Engine::Task<> InitializeAsync(const InitializationOptions& options);
    ServicesInitializationState State() const;
    void SetExternalUserId(const std::string& userId);

    // Control side.
    std::optional<std::string> ExternalUserId() const;
    // The environment of the last start; none before one or when the options named none.
    std::optional<std::string> EnvironmentName() const;

protected:
    void OnReset() override;

private:
    void SetState(ServicesInitializationState state);

    mutable std::mutex _mutex;
    ServicesInitializationState _state = ServicesInitializationState::Uninitialized;
    std::optional<std::string> _externalUserId;
    std::optional<std::string> _environmentName;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterGamingServicesStandIn();

}  // namespace Platform::Sdk

PQ_ENUM_NAMES(Platform::Sdk::ServicesInitializationState, {"Uninitialized", 0}, {"Initializing", 1},
              {"Initialized", 2});
