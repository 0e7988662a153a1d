#pragma once
// What every analytics back end offers the module and its callers. A service is started once by the
// module, answers WhenReady once with its first final result (on the main thread), and converts
// names and values for its back end itself.
#include <optional>
#include <string>

#include "publisher/framework/AnalyticsValue.h"
#include "publisher/framework/IAsyncInitialize.h"

namespace OrvendellGames::QuintrelModule {

using ::OrvendellGames::Utilities::AnalyticsParameters;
using ::OrvendellGames::Utilities::AnalyticsValue;

// An event's parameters as a caller passes them: a map, or none (none is not the same as an empty
// map: some back ends log or send them differently). A view for the length of the call; a service
// that sends later keeps Copy().
class EventParameters {
public:
    EventParameters() = default;
    EventParameters(std::nullptr_t) {}
    EventParameters(const AnalyticsParameters& parameters) : _parameters(&parameters) {}
    EventParameters(const AnalyticsParameters* parameters) : _parameters(parameters) {}

    bool HasValue() const { return _parameters != nullptr; }
    explicit operator bool() const { return HasValue(); }
    // Null when none.
    const AnalyticsParameters* Get() const { return _parameters; }
    const AnalyticsParameters& operator*() const { return *_parameters; }
    const AnalyticsParameters* operator->() const { return _parameters; }
    std::optional<AnalyticsParameters> Copy() const {
        return _parameters ? std::optional<AnalyticsParameters>(*_parameters) : std::nullopt;
    }
    // A view of a kept copy.
    static EventParameters Of(const std::optional<AnalyticsParameters>& kept) {
        return kept ? EventParameters(&*kept) : EventParameters();
    }

private:
    const AnalyticsParameters* _parameters = nullptr;
};

class IAnalyticsService : public virtual Tinkwell::IAsyncInitialize {
public:
    // Starts the service (a framework service's start).
    virtual void Initialize() = 0;
    virtual void SendCustom(const std::string& eventName, EventParameters parameters = {}) = 0;
    // The service has started successfully.
    virtual bool Ready() const = 0;
};

}  // namespace OrvendellGames::QuintrelModule
