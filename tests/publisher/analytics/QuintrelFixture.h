/*
 * Scripted holds the answer state and the call list, and each service class joins it to a service
 * interface. A test calls Add to create and register a service, changes its script before the
 * module starts it, and reads its calls afterwards. Start decides whether the answer comes at
 * once, and Wait either passes the answer on or keeps the callback until Finish. Calls are stored
 * as text, so expected and recorded ones compare by plain equality.
 */
#pragma once
// The analytics module on the shipped QuintrelConfig, with small recording services: plain ones
// whose start answers as a test scripts it, and attribution and analytics ones that record every
// call in order.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "tests/publisher/ModuleFixture.h"

namespace QuintrelTesting {

using OrvendellGames::QuintrelModule::EventParameters;
using OrvendellGames::QuintrelModule::IAdjustAnalyticsService;
using OrvendellGames::QuintrelModule::IAnalyticsService;
using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
using OrvendellGames::QuintrelModule::Quintrel;
using OrvendellGames::QuintrelModule::QuintrelConfig;
using OrvendellGames::QuintrelModule::QuintrelUtility;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using OrvendellGames::Utilities::AnalyticsParameters;
using OrvendellGames::Utilities::AnalyticsValue;

// How a scripted service answers its start.
enum class Answer { AtOnce, Later, Never, Throws };

// One call as a recording service saw it: the operation, its event or name, and the parameters as
// "key=value" texts ("-" for none).
struct Call {
    std::string operation;
    std::string name;
    std::string parameters;
    // Compares all three texts, so an expected call has to match the recorded wording exactly,
    // including the order of the parameters.
    friend bool operator==(const Call&, const Call&) = default;
    // Makes a failed comparison show the call in readable form.
    friend void PrintTo(const Call& c, std::ostream* os) { *os << c.operation << "(" << c.name << ", " << c.parameters << ")"; }
};

// Keeps no parameters apart from an empty set: the first gives "-", the second an empty text.
// Entries follow the order of the container, so mode "hard" and tries 2 give "mode=hard,tries=2".
inline std::string Describe(EventParameters parameters) {
    if (!parameters) return "-";
    std::string text;
    for (const auto& [key, value] : *parameters) text += (text.empty() ? "" : ",") + key + "=" + value.ToString();
    return text;
}

// What every recording service shares: the scripted start and the call list.
class Scripted {
public:
    Answer answer = Answer::AtOnce;
    // The answer passed to the callbacks. Any value other than Initialized leaves the service
    // answered but not ready.
    InitializationResult result = InitializationResult::Initialized;
    // Counts each attempt, also one that throws.
    int starts = 0;
    // Calls each callback a second time, for tests of a caller that must cope with a repeated
    // answer.
    bool answerTwice = false;
    std::vector<Call> calls;

    // Later and Never take the same path here: the start returns and nothing is answered. They
    // differ only in whether the test calls Finish afterwards.
    void Start() {
        ++starts;
        if (answer == Answer::Throws) throw std::runtime_error("service cannot start");
        if (answer == Answer::AtOnce) Finish();
    }
    // The later answer.
    void Finish() {
        // Set before the callbacks run, so a callback that asks for readiness or calls Wait
        // already sees the answer.
        _answered = true;
        // Moving the list out leaves the member empty. A callback may then register another
        // without disturbing this loop, and a second Finish does not call the old ones again.
        auto waiting = std::move(_waiting);
        for (auto& callback : waiting) {
            callback(result);
            if (answerTwice) callback(result);
        }
    }
    // Needs both an answer and a successful one, so a service that is still waiting and one that
    // failed both read as not ready.
    bool Succeeded() const { return _answered && result == InitializationResult::Initialized; }
    // After the answer the callback runs inside this call; before it, the callback is kept until
    // Finish. A caller has to expect both.
    void Wait(std::function<void(InitializationResult)> callback) {
        if (_answered) {
            callback(result);
            if (answerTwice) callback(result);
        } else
            _waiting.push_back(std::move(callback));
    }
    // The parameters become text right away, so the record does not depend on how long the caller
    // keeps them.
    void Record(std::string operation, std::string name, EventParameters parameters = {}) {
        calls.push_back({std::move(operation), std::move(name), Describe(parameters)});
    }

private:
    bool _answered = false;
    std::vector<std::function<void(InitializationResult)>> _waiting;
};

// Scripted is a separate base and does not override the interface's virtual functions, so each
// service class needs these forwarding overrides itself.
#define PQ_SCRIPTED_START                                                                      \
    void Initialize() override { Start(); }                                                    \
    bool Ready() const override { return Succeeded(); }                                        \
    void WhenReady(std::function<void(InitializationResult)> callback) override { Wait(std::move(callback)); }

// A back end with nothing but the common contract.
class PlainService : public IAnalyticsService, public Scripted {
public:
    PQ_SCRIPTED_START
    void SendCustom(const std::string& eventName, EventParameters parameters) override {
        Record("SendCustom", eventName, parameters);
    }
};
// A second kind, to tell the lookup's type match from registration order.
class OtherPlainService : public PlainService {};

class RecordingAdjust : public IAdjustAnalyticsService, public Scripted {
public:
    PQ_SCRIPTED_START
    void SendCustom(const std::string& eventName, EventParameters parameters) override {
        Record("SendCustom", eventName, parameters);
    }
    // Records the network and the revenue in one text, such as "NetworkA:" followed by the amount.
    // The other arguments are not part of the record, so a test cannot check them here.
    void SendAdRevenue(double revenue, const std::string& networkName, const std::string&, const std::string&,
                       const std::string&, const std::string&) override {
        Record("SendAdRevenue", networkName + ":" + AnalyticsValue(revenue).ToString());
    }
    // Only the event name is kept; the amount and the last argument are left out.
    void SendECPMEvent(const std::string& eventName, double, const std::string&) override {
        Record("SendECPMEvent", eventName);
    }
    void UpdateConversion(const OrvendellGames::QuintrelModule::Models::ConversionValue& value) override {
        Record("UpdateConversion", value.ToString());
    }
    // Answers with the shared null attribution and adds nothing to the call list.
    Engine::Task<std::shared_ptr<const OrvendellGames::QuintrelModule::Services::Adjust::IAttributionInfo>>
    GetAttribution() override {
        return Engine::Task<std::shared_ptr<const OrvendellGames::QuintrelModule::Services::Adjust::IAttributionInfo>>::
            FromResult(OrvendellGames::QuintrelModule::Services::Adjust::NullAttribution::Instance());
    }
    // Notes that a callback was set but does not keep it, so this service does not report
    // attribution changes.
    void SetAttributionChangeCallback(OrvendellGames::QuintrelModule::Services::Adjust::AttributionChangedDelegate) override {
        Record("SetAttributionChangeCallback", "");
    }
};

class RecordingFirebase : public IFirebaseAnalyticsService, public Scripted {
public:
    PQ_SCRIPTED_START
    void SendCustom(const std::string& eventName, EventParameters parameters) override {
        Record("SendCustom", eventName, parameters);
    }
    void SetUserId(const std::string& userId) override { Record("SetUserId", userId); }
    void SetUserProperty(const std::string& property, const std::string& value) override {
        Record("SetUserProperty", property + "=" + value);
    }
    Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override {
        return Engine::Task<std::string>::FromResult(std::string("instance"));
    }
    void SendAppOpen(EventParameters extra) override { Record("SendAppOpen", "", extra); }
    void SendAdImpression(double revenue, const std::string& networkName, const std::string&, const std::string&,
                          const std::string&, const std::string&, EventParameters extra) override {
        Record("SendAdImpression", networkName + ":" + AnalyticsValue(revenue).ToString(), extra);
    }
    // Both overloads record the same operation and leave the amount out, so the list does not tell
    // a whole amount from a fractional one.
    void SendEarnVirtualCurrency(const std::string& currency, int64_t, EventParameters extra) override {
        Record("SendEarnVirtualCurrency", currency, extra);
    }
    void SendEarnVirtualCurrency(const std::string& currency, double, EventParameters extra) override {
        Record("SendEarnVirtualCurrency", currency, extra);
    }
    void SendLevelStart(const std::string& levelName, EventParameters extra) override {
        Record("SendLevelStart", levelName, extra);
    }
    // The outcome becomes part of the operation, so a test tells a won level from a lost one
    // without another field.
    void SendLevelEnd(const std::string& levelName, bool success, EventParameters extra) override {
        Record(success ? "SendLevelEnd(success)" : "SendLevelEnd(fail)", levelName, extra);
    }
    void SendLevelUp(int64_t level, EventParameters extra) override {
        Record("SendLevelUp", std::to_string(level), extra);
    }
    // The character is joined to the level with a colon, which sets this overload apart from the
    // one above.
    void SendLevelUp(int64_t level, const std::string& character, EventParameters extra) override {
        Record("SendLevelUp", std::to_string(level) + ":" + character, extra);
    }
    void SendScreenView(const std::string& screenClass, const std::string& screenName, EventParameters extra) override {
        Record("SendScreenView", screenClass + ":" + screenName, extra);
    }
    // As with earned currency, the amount is not recorded; currency and item share the name field.
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, int64_t,
                                  EventParameters extra) override {
        Record("SendSpendVirtualCurrency", currency + ":" + itemName, extra);
    }
    void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, double,
                                  EventParameters extra) override {
        Record("SendSpendVirtualCurrency", currency + ":" + itemName, extra);
    }
    void SendTutorialBegin(EventParameters extra) override { Record("SendTutorialBegin", "", extra); }
    void SendTutorialEnd(EventParameters extra) override { Record("SendTutorialEnd", "", extra); }
};

#undef PQ_SCRIPTED_START

class QuintrelFixture : public ModuleTesting::ModuleFixture {
protected:
    using ModuleFixture::ModuleFixture;

    static Quintrel& Module() { return Quintrel::Instance(); }
    static InitializationResult State() { return Module().State().Value(); }
    // The returned pointer is the registered object itself, so a test can still change its script
    // before the start and read its calls later.
    template <class T>
    static std::shared_ptr<T> Add() {
        auto service = std::make_shared<T>();
        Quintrel::RegisterService(service);
        return service;
    }
    // The module's lines without the framework's start and end lines.
    static std::vector<std::string> ModuleLines() { return Lines("Quintrel"); }
};

}  // namespace QuintrelTesting
