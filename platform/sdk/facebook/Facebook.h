#pragma once
// The app-events client: its start, the app's activation, the advertiser-tracking switch, and
// app events (a name, an optional value to sum and a parameter dictionary), each recorded in
// order, as a call and as an AppEvent with its values in their own types.
//
// The control side picks the start's answer through the kit's plans, keyed "Init": the client
// becomes initialized and calls back (at once, inside the call, later); a Fail plan calls back
// with the client still not initialized, as the client reports a failed start; Never does not
// call back. SetInitialized marks the client started before anyone asks (another library did).
// Callbacks come on the plan's thread.
//
// The configured app id is the client's own setting, empty unless set: by SetAppId, or in the
// desktop build by "<simulation>/FacebookSettings.json", {"appId": "<text>"} (LoadSettings).
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

// A parameter value as the client takes it: a number of its own width, a bool, text, or null.
using AppEventValue =
    std::variant<std::monostate, int32_t, uint32_t, int64_t, uint64_t, float, double, bool, std::string>;
// In the order given.
using AppEventParameters = std::vector<std::pair<std::string, AppEventValue>>;

struct AppEvent {
    std::string Name;
    std::optional<float> ValueToSum;
    AppEventParameters Parameters;
    friend bool operator==(const AppEvent&, const AppEvent&) = default;
};

class Facebook : public StandIn {
public:
    static constexpr const char* kClientName = "Facebook";

    static Facebook& Instance();
    Facebook();

    bool IsInitialized();
    // The callback comes once the start has ended, successfully or not; ask IsInitialized then.
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled);
    // Recorded as "LogAppEvent" with name, valueToSum when given, then each parameter by its key
    // (see ValueText). An empty name or a value to sum that is not finite is refused with
    // std::invalid_argument.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const AppEventParameters& parameters = {});
    // The app id the client was configured with; empty when none.
    std::string AppId() const;

    // Control side.
    void SetInitialized(bool initialized);
    void SetAppId(std::string appId);
    static constexpr const char* kSettingsFile = "FacebookSettings.json";
    // Reads the app id from "<folder>/FacebookSettings.json". A missing file keeps it and is no
    // error; a bad one (not an object, another member, an app id that is not text) is logged,
    // keeps it and returns false.
    bool LoadSettings(const std::string& folder);
    bool Activated() const;
    // Every app event logged, in order.
    std::vector<AppEvent> AppEvents() const;
    // Numbers in the engine's invariant text, bools true/false, null null, text in double quotes
    // (so 1 and "1" read apart).
    static std::string ValueText(const AppEventValue& value);
    // The last flag set; none before the first.
    std::optional<bool> AdvertiserTrackingEnabled() const;

protected:
    void OnReset() override;

private:
    mutable std::mutex _mutex;
    bool _initialized = false;
    bool _activated = false;
    std::optional<bool> _advertiserTracking;
    std::string _appId;
    std::vector<AppEvent> _appEvents;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterFacebookStandIn();

}  // namespace Platform::Sdk
