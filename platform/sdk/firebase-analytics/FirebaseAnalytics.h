#pragma once
// The Firebase analytics client: events by name with typed parameters (64-bit integer, double or
// string) or without any, the user id, user properties, the collection switch, the four consent
// types, and the analytics instance id. It keeps, in order, everything it was handed, so a test or
// a developer can read the exact stream that would have gone to the back end (TraceLines).
//
// The control side picks answers through the kit's plans, keyed by the call's name:
//   "GetAnalyticsInstanceId": at once, inside the call, later, with an error (the task fails with
//   FirebaseAnalyticsException) or never; data {"id": "<text>"} answers that id instead of
//   InstanceId().
//   "LogEvent" (a unit per event name), "SetUserId", "SetUserProperty",
//   "SetAnalyticsCollectionEnabled", "SetConsent": a Fail plan makes the call throw
//   FirebaseAnalyticsException with the plan's message (else its error) and keep nothing; any other
//   plan accepts the call at once, as the client does.
// Calls come from any thread; the instance id completes where its plan says, the task's
// continuations run on the main thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Task.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class FirebaseAnalyticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ConsentType { AdStorage = 0, AnalyticsStorage = 1, AdUserData = 2, AdPersonalization = 3 };
enum class ConsentStatus { Granted, Denied };
std::string_view ToString(ConsentType type);
std::string_view ToString(ConsentStatus status);

// One event parameter.
struct Parameter {
    using ValueType = std::variant<int64_t, double, std::string>;
    std::string Name;
    ValueType Value;

    Parameter(std::string name, int64_t value) : Name(std::move(name)), Value(value) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    Parameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value ? value : "")) {}
    // The value as the trace writes it: integers in decimal, doubles with a decimal point or an
    // exponent (shortest text that reads back the same), strings quoted as JSON strings.
    std::string ValueText() const;
    friend bool operator==(const Parameter&, const Parameter&) = default;
};

struct LoggedEvent {
    std::string Name;
    // None: logged without parameters (not the same call as an empty list).
    std::optional<std::vector<Parameter>> Parameters;
    friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

class FirebaseAnalytics : public StandIn {
public:
    static constexpr const char* kClientName = "FirebaseAnalytics";
    static constexpr const char* kDefaultInstanceId = "5f1c0a2e9b7d4c3a8e6f0b1d2c3a4e5f";

    // The client's standard event and parameter names.
    static constexpr const char* EventAdImpression = "ad_impression";
    static constexpr const char* EventAppOpen = "app_open";
    static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* EventTutorialBegin = "tutorial_begin";
    static constexpr const char* EventTutorialComplete = "tutorial_complete";
    static constexpr const char* ParameterAdPlatform = "ad_platform";
    static constexpr const char* ParameterAdSource = "ad_source";
    static constexpr const char* ParameterAdUnitName = "ad_unit_name";
    static constexpr const char* ParameterAdFormat = "ad_format";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterCurrency = "currency";
    static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* ParameterLevelName = "level_name";
    static constexpr const char* ParameterSuccess = "success";
    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterCharacter = "character";
    static constexpr const char* ParameterScreenName = "screen_name";
    static constexpr const char* ParameterScreenClass = "screen_class";
    static constexpr const char* ParameterItemName = "item_name";

    static FirebaseAnalytics& Instance();
    FirebaseAnalytics();

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    void SetUserId(const std::string& userId);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
    Engine::Task<std::string> GetAnalyticsInstanceIdAsync();

    // What the client holds now. Events in order; the rest as last set (none before the first set).
    std::vector<LoggedEvent> Events() const;
    std::optional<std::string> UserId() const;
    std::optional<std::string> UserProperty(const std::string& name) const;
    std::optional<bool> CollectionEnabled() const;
    std::optional<ConsentStatus> Consent(ConsentType type) const;
    // Every accepted call in order, one line each, e.g.
    //   LogEvent level_start(level_name="Level 1", level=3, value=2.5)
    //   LogEvent app_open
    //   SetUserProperty("PackageSource", "PackageSourceStore")
    //   SetConsent(AdStorage=Granted, AnalyticsStorage=Denied, AdUserData=Denied, AdPersonalization=Denied)
    std::vector<std::string> TraceLines() const;

    // Control side.
    void SetInstanceId(std::string id);
    std::string InstanceId() const;

protected:
    void OnReset() override;

private:
    // Throws when the call's plan is Fail.
    void RefuseIfPlanned(const std::string& call, const std::string& unit = {}) const;
    void Accept(std::string call, std::vector<std::pair<std::string, std::string>> args, std::string line);

    mutable std::mutex _mutex;
    std::vector<LoggedEvent> _events;
    std::optional<std::string> _userId;
    std::map<std::string, std::string> _userProperties;
    std::optional<bool> _collectionEnabled;
    std::map<ConsentType, ConsentStatus> _consent;
    std::string _instanceId = kDefaultInstanceId;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterFirebaseAnalyticsStandIn();

}  // namespace Platform::Sdk
