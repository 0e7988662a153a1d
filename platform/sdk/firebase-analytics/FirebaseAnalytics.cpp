/*
 * Stands in for the analytics client: it keeps the events, user id, user properties, collection
 * flag and consent handed to it, and records a trace line with each accepted call. An event or
 * setting call first checks for a planned refusal, which throws before anything is stored or
 * recorded; then, under the mutex, it changes the state and records the call through Accept. The
 * instance id request differs: it is recorded first, and its outcome, good or bad, arrives through
 * a task. The control side reads copies of the state under the same mutex.
 */
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace Platform::Sdk {
namespace {

std::string Quoted(const std::string& text) {
    // Dumping as a JSON string adds the quotes and escapes, so a"b becomes "a\"b". The replace
    // handler swaps invalid UTF-8 for the replacement character, where the default handler would
    // throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DoubleText(double value) {
    // NaN and the infinities leave early because to_chars would write them as "nan" and "inf", and
    // the suffix step below would turn those into "nan.0" and "inf.0".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Keeps a whole double distinct from an integer parameter: 3.0 prints as "3" and becomes
    // "3.0", while 1e+30 already holds an "e" and stays as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string ParametersText(const std::vector<Parameter>& parameters) {
    std::string text = "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) text += ", ";
        text += parameters[i].Name + "=" + parameters[i].ValueText();
    }
    return text + ")";
}

}  // namespace

std::string_view ToString(ConsentType type) {
    switch (type) {
        case ConsentType::AdStorage: return "AdStorage";
        case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
        case ConsentType::AdUserData: return "AdUserData";
        case ConsentType::AdPersonalization: return "AdPersonalization";
    }
    return "Unknown";
}

std::string_view ToString(ConsentStatus status) { return status == ConsentStatus::Granted ? "Granted" : "Denied"; }

std::string Parameter::ValueText() const {
    if (auto* integer = std::get_if<int64_t>(&Value)) return std::to_string(*integer);
    if (auto* real = std::get_if<double>(&Value)) return DoubleText(*real);
    // Text is what remains after the two numeric tests; if the variant gained another alternative,
    // std::get would throw here.
    return Quoted(std::get<std::string>(Value));
}

FirebaseAnalytics& FirebaseAnalytics::Instance() {
    static FirebaseAnalytics instance;
    return instance;
}

FirebaseAnalytics::FirebaseAnalytics() : StandIn(kClientName) {}

void FirebaseAnalytics::RefuseIfPlanned(const std::string& call, const std::string& unit) const {
    const AnswerPlan plan = AnswerFor(call, unit);
    // Only a Fail plan refuses; any other mode lets the call go on at once. The exception text is
    // the plan's message, else its error, else a default such as "SetUserId failed".
    if (plan.Mode != AnswerMode::Fail) return;
    throw FirebaseAnalyticsException(!plan.Message.empty() ? plan.Message
                                     : !plan.Error.empty() ? plan.Error
                                                           : call + " failed");
}

// Under the client's lock, so the call log and the events keep one order.
void FirebaseAnalytics::Accept(std::string call, std::vector<std::pair<std::string, std::string>> args,
                               std::string line) {
    Record(std::move(call), std::move(args), std::move(line));
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    RefuseIfPlanned("LogEvent", name);
    std::lock_guard lock(_mutex);
    // No parameter list at all is kept apart from an empty one: this overload stores nullopt and
    // traces "LogEvent x", while the other, given an empty vector, stores that vector and traces
    // "LogEvent x()".
    _events.push_back({name, std::nullopt});
    Accept("LogEvent", {{"name", name}}, "LogEvent " + name);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    RefuseIfPlanned("LogEvent", name);
    std::vector<std::pair<std::string, std::string>> args;
    args.reserve(parameters.size() + 1);
    args.emplace_back("name", name);
    for (const Parameter& p : parameters) {
        // The recorded arguments carry text raw, while the trace line carries it quoted: a
        // parameter item with the text a gives the argument a but item="a" in the line. Numbers
        // read the same in both.
        auto* text = std::get_if<std::string>(&p.Value);
        args.emplace_back(p.Name, text ? *text : p.ValueText());
    }
    std::string line = "LogEvent " + name + ParametersText(parameters);
    std::lock_guard lock(_mutex);
    _events.push_back({name, parameters});
    Accept("LogEvent", std::move(args), std::move(line));
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
    RefuseIfPlanned("SetUserId");
    std::lock_guard lock(_mutex);
    _userId = userId;
    Accept("SetUserId", {{"id", userId}}, "SetUserId(" + Quoted(userId) + ")");
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    // The plan is asked for the call alone, so a refusal covers every property name; LogEvent
    // passes the event name as the unit and can be refused per event.
    RefuseIfPlanned("SetUserProperty");
    std::lock_guard lock(_mutex);
    _userProperties[name] = value;
    Accept("SetUserProperty", {{"name", name}, {"value", value}},
           "SetUserProperty(" + Quoted(name) + ", " + Quoted(value) + ")");
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    RefuseIfPlanned("SetAnalyticsCollectionEnabled");
    std::lock_guard lock(_mutex);
    _collectionEnabled = enabled;
    const char* text = enabled ? "true" : "false";
    Accept("SetAnalyticsCollectionEnabled", {{"enabled", text}}, std::string("SetAnalyticsCollectionEnabled(") + text + ")");
}

void FirebaseAnalytics::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    RefuseIfPlanned("SetConsent");
    std::vector<std::pair<std::string, std::string>> args;
    std::string line = "SetConsent(";
    for (const auto& [type, status] : consent) {
        args.emplace_back(ToString(type), ToString(status));
        // The entry has just been added to args, so a size above 1 means an earlier one exists and
        // a separator is due, as in "SetConsent(AdStorage=Granted, AdUserData=Denied)".
        line += (args.size() > 1 ? ", " : "") + std::string(ToString(type)) + "=" + std::string(ToString(status));
    }
    std::lock_guard lock(_mutex);
    // Merges into what is stored: a consent type absent from the argument keeps its earlier
    // status.
    for (const auto& [type, status] : consent) _consent[type] = status;
    Accept("SetConsent", std::move(args), line + ")");
}

Engine::Task<std::string> FirebaseAnalytics::GetAnalyticsInstanceIdAsync() {
    {
        // This lock must end before Answer is called: an answer given inside the call can run the
        // success handler, whose InstanceId takes the same mutex.
        std::lock_guard lock(_mutex);
        Accept("GetAnalyticsInstanceId", {}, "GetAnalyticsInstanceId()");
    }
    Engine::TaskCompletionSource<std::string> source;
    Answer(
        "GetAnalyticsInstanceId", {},
        [this, source](const nlohmann::json& data) mutable {
            // A string "id" in the plan's data wins. Otherwise the stored id is read when the
            // answer comes, so a SetInstanceId made while a delayed answer is pending still
            // counts.
            auto id = data.find("id");
            source.TrySetResult(id != data.end() && id->is_string() ? id->get<std::string>() : InstanceId());
        },
        [source](const Failure& f) mutable {
            // Picks its text in the same order as RefuseIfPlanned, but the exception goes into the
            // task and is not thrown at the caller.
            source.TrySetException(std::make_exception_ptr(FirebaseAnalyticsException(
                !f.Message.empty() ? f.Message : !f.Error.empty() ? f.Error : "GetAnalyticsInstanceId failed")));
        });
    return source.GetTask();
}

std::vector<LoggedEvent> FirebaseAnalytics::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

std::optional<std::string> FirebaseAnalytics::UserId() const {
    std::lock_guard lock(_mutex);
    return _userId;
}

std::optional<std::string> FirebaseAnalytics::UserProperty(const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto it = _userProperties.find(name);
    // None means the property was not set since the last reset; one set to empty text comes back
    // as an empty string.
    return it == _userProperties.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<bool> FirebaseAnalytics::CollectionEnabled() const {
    std::lock_guard lock(_mutex);
    return _collectionEnabled;
}

std::optional<ConsentStatus> FirebaseAnalytics::Consent(ConsentType type) const {
    std::lock_guard lock(_mutex);
    auto it = _consent.find(type);
    return it == _consent.end() ? std::nullopt : std::optional<ConsentStatus>(it->second);
}

std::vector<std::string> FirebaseAnalytics::TraceLines() const { return Calls().Lines(); }

void FirebaseAnalytics::SetInstanceId(std::string id) {
    std::lock_guard lock(_mutex);
    _instanceId = std::move(id);
}

std::string FirebaseAnalytics::InstanceId() const {
    std::lock_guard lock(_mutex);
    return _instanceId;
}

void FirebaseAnalytics::OnReset() {
    std::lock_guard lock(_mutex);
    _events.clear();
    _userId.reset();
    _userProperties.clear();
    _collectionEnabled.reset();
    _consent.clear();
    // The instance id returns to its default and is not emptied, so a request after a reset still
    // has an id to answer with.
    _instanceId = kDefaultInstanceId;
}

void RegisterFirebaseAnalyticsStandIn() { FirebaseAnalytics::Instance(); }

}  // namespace Platform::Sdk
