/*
 * Plays the consent client from answer plans: a call is recorded, its plan may make it throw, and
 * the plan's JSON is decoded into the client's types by the Decode overloads. Asynchronous calls
 * decode before they hand their callbacks to the base class, so bad answer data throws at the
 * caller and not later during delivery. Callbacks reach the main thread through OnMainThread. The
 * consent events are raised either by a closing layer or directly through the Raise methods, and
 * the ToJson overloads turn the client's types back into JSON.
 */
#include "platform/sdk/usercentrics/Usercentrics.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"

namespace Platform::Sdk {
namespace {

using nlohmann::json;

// The where text is a path that grows as decoding goes deeper, so a message can read "answer data
// of Initialize.consents[2].templateId must be a string". Being noreturn, it lets callers end a
// branch with it and use the checked value straight after.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw UsercentricsException("Usercentrics stand-in: answer data " + where + " " + what);
}

// A member that is there and not null.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) Bad(where, "must be an object");
}

// Missing and null both give nullopt, but a value of another kind throws, so a mistyped plan is
// noticed instead of being read as absent.
std::optional<std::string> OptionalText(const json& object, const char* key, const std::string& where) {
    const json* v = Member(object, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) Bad(where + "." + key, "must be a string");
    return v->get<std::string>();
}

// For fields where absent and empty mean the same; use OptionalText where the difference must
// survive.
std::string Text(const json& object, const char* key, const std::string& where) {
    return OptionalText(object, key, where).value_or("");
}

bool Flag(const json& object, const char* key, const std::string& where, bool fallback = false) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Bad(where + "." + key, "must be true or false");
    return v->get<bool>();
}

// Reads an enum by name or by number. The fallback covers only a missing or null member: an
// unknown name, a number outside the enum's listed values or a value of another kind throws.
template <class E>
E Choice(const json& object, const char* key, const std::string& where, E fallback) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    E out = fallback;
    if (v->is_string() && Engine::EnumTryParse(v->get_ref<const std::string&>(), out)) return out;
    if (v->is_number_integer()) {
        const int64_t n = v->get<int64_t>();
        // The number is compared with the listed values before the cast, because a cast alone
        // would accept a number that names no enumerator.
        for (const auto& [name, value] : Engine::EnumNames<E>::Get())
            if (value == n) return static_cast<E>(n);
    }
    Bad(where + "." + key, "is no known " + std::string(key) + " value");
}

// Keeps an absent list apart from an empty one: without the member the result is nullopt, while []
// gives an empty list. Within an entry, missing fields become empty text or false.
std::optional<UsercentricsConsents> OptionalConsents(const json& object, const std::string& where) {
    const json* list = Member(object, "consents");
    if (!list) return std::nullopt;
    if (!list->is_array()) Bad(where + ".consents", "must be a list");
    UsercentricsConsents out;
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = where + ".consents[" + std::to_string(i) + "]";
        const json& entry = (*list)[i];
        RequireObject(entry, at);
        out.push_back({Text(entry, "templateId", at), Flag(entry, "status", at),
                       Text(entry, "dataProcessor", at), Text(entry, "version", at)});
    }
    return out;
}

// The location and ruleset are set only when their member is present; otherwise they keep what out
// held on entry. Decoded passes a newly made object, so that is the type's own default.
void Decode(const json& data, const std::string& where, UsercentricsReadyStatus& out) {
    out.shouldCollectConsent = Flag(data, "shouldCollectConsent", where);
    out.consents = OptionalConsents(data, where);
    if (const json* location = Member(data, "location")) {
        RequireObject(*location, where + ".location");
        out.location = UsercentricsLocation{Text(*location, "countryCode", where + ".location"),
                                            Text(*location, "regionCode", where + ".location")};
    }
    if (const json* ruleset = Member(data, "geolocationRuleset")) {
        const std::string at = where + ".geolocationRuleset";
        RequireObject(*ruleset, at);
        out.geolocationRuleset = GeolocationRuleset{Text(*ruleset, "activeSettingsId", at),
                                                    Flag(*ruleset, "bannerRequiredAtLocation", at)};
    }
}

void Decode(const json& data, const std::string& where, UsercentricsCmpData& out) {
    out.activeVariant = Choice(data, "activeVariant", where, UsercentricsVariant::Default);
}

void Decode(const json& data, const std::string& where, TCFData& out) {
    out.tcString = Text(data, "tcString", where);
}

void Decode(const json& data, const std::string& where, AdditionalConsentModeData& out) {
    out.acString = Text(data, "acString", where);
    const json* list = Member(data, "adTechProviders");
    if (!list) return;
    if (!list->is_array()) Bad(where + ".adTechProviders", "must be a list");
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = where + ".adTechProviders[" + std::to_string(i) + "]";
        const json& entry = (*list)[i];
        RequireObject(entry, at);
        const json* id = Member(entry, "id");
        // The unsigned test comes first because is_number_integer is also true for unsigned
        // numbers, and one above the int64_t range would turn negative when read as signed. The
        // signed branch accepts a JSON number built from a plain int, such as 7. Both -1 and 3.0
        // are refused.
        const bool whole =
            id && (id->is_number_unsigned() || (id->is_number_integer() && id->get<int64_t>() >= 0));
        if (!whole) Bad(at + ".id", "must be a whole number, not negative");
        out.adTechProviders.push_back(
            {id->get<uint64_t>(), Text(entry, "name", at), Flag(entry, "consent", at)});
    }
}

void Decode(const json& data, const std::string& where, CCPAData& out) {
    out.uspString = Text(data, "uspString", where);
    if (const json* version = Member(data, "version")) {
        if (!version->is_number_integer()) Bad(where + ".version", "must be a whole number");
        out.version = version->get<int32_t>();
    }
    out.noticeGiven = Flag(data, "noticeGiven", where);
    out.optedOut = Flag(data, "optedOut", where);
}

void Decode(const json& data, const std::string& where, UsercentricsConsentUserResponse& out) {
    out.userInteraction = Choice(data, "userInteraction", where, UsercentricsUserInteraction::NoInteraction);
    out.controllerId = Text(data, "controllerId", where);
    // The response has a plain list, so absent and empty become the same here. ShowLayer looks at
    // the JSON itself to tell them apart.
    out.consents = OptionalConsents(data, where).value_or(UsercentricsConsents{});
}

// The type of out picks the Decode overload. Those overloads sit in the unnamed namespace, where
// argument-dependent lookup does not find them, so a new one must be declared above this template.
// Data that is not an object throws, even when every field of T could be left out.
template <class T>
T Decoded(const json& data, const std::string& call) {
    RequireObject(data, "of " + call);
    T out;
    Decode(data, "of " + call, out);
    return out;
}

// The client hands every callback to the main thread.
void OnMainThread(std::function<void()> fn) {
    // On the main thread fn runs at once, inside the caller, which keeps an inline answer inline.
    // From a worker it is queued, so the worker goes on without waiting for it.
    if (Engine::MainThreadQueue::IsMainThread())
        fn();
    else
        Engine::MainThreadQueue::Post(std::move(fn));
}

// An unset value leaves the key out altogether, while a set but empty text is still written.
void PutOptional(json& out, const char* key, const std::optional<std::string>& value) {
    if (value) out[key] = *value;
}

json ToJson(const UsercentricsConsents& consents) {
    // A default json value is null, so starting from an array makes an empty list come out as [].
    json out = json::array();
    for (const auto& c : consents) out.push_back(ToJson(c));
    return out;
}

}  // namespace

json ToJson(const UsercentricsServiceConsent& consent) {
    return {{"templateId", consent.templateId},
            {"status", consent.status},
            {"dataProcessor", consent.dataProcessor},
            {"version", consent.version}};
}

json ToJson(const UsercentricsReadyStatus& status) {
    json out = {{"shouldCollectConsent", status.shouldCollectConsent}};
    // The optional parts are written only when set, which lets OptionalConsents and the matching
    // Decode read them back as absent.
    if (status.consents) out["consents"] = ToJson(*status.consents);
    if (status.location)
        out["location"] = {{"countryCode", status.location->countryCode},
                           {"regionCode", status.location->regionCode}};
    if (status.geolocationRuleset)
        out["geolocationRuleset"] = {
            {"activeSettingsId", status.geolocationRuleset->activeSettingsId},
            {"bannerRequiredAtLocation", status.geolocationRuleset->bannerRequiredAtLocation}};
    return out;
}

// The doubled braces make nlohmann::json build an object with one member, since the inner list is
// a pair that starts with a string.
json ToJson(const TCFData& data) {
    return {{"tcString", data.tcString}};
}

json ToJson(const AdditionalConsentModeData& data) {
    json providers = json::array();
    for (const auto& p : data.adTechProviders)
        providers.push_back({{"id", p.id}, {"name", p.name}, {"consent", p.consent}});
    return {{"acString", data.acString}, {"adTechProviders", std::move(providers)}};
}

json ToJson(const CCPAData& data) {
    return {{"uspString", data.uspString},
            {"version", data.version},
            {"noticeGiven", data.noticeGiven},
            {"optedOut", data.optedOut}};
}

json ToJson(const UsercentricsConsentUpdatedEvent& event) {
    json out = {{"controllerId", event.controllerId}};
    PutOptional(out, "tcString", event.tcString);
    PutOptional(out, "acString", event.acString);
    PutOptional(out, "uspString", event.uspString);
    if (event.consents) out["consents"] = ToJson(*event.consents);
    return out;
}

json ToJson(const ConsentMediationEvent& event) {
    return {{"dataProcessor", event.dataProcessor}, {"applied", event.applied}, {"message", event.message}};
}

json ToJson(const BannerSettings& settings) {
    // Starts as an object so that settings with nothing set are written as {} and not as null.
    json out = json::object();
    if (const auto& g = settings.generalStyleSettings)
        out["generalStyleSettings"] = {{"textColor", g->textColor},
                                       {"layerBackgroundColor", g->layerBackgroundColor},
                                       {"linkColor", g->linkColor},
                                       {"logo", g->logo},
                                       {"font", g->font},
                                       {"links", Engine::EnumToString(g->links)},
                                       {"androidDisableSystemBackButton", g->androidDisableSystemBackButton},
                                       {"androidStatusBarColor", g->androidStatusBarColor},
                                       {"androidWindowFullscreen", g->androidWindowFullscreen}};
    if (settings.firstLayerStyleSettings)
        out["firstLayerStyleSettings"] = {{"layout", settings.firstLayerStyleSettings->layout}};
    if (settings.secondLayerStyleSettings)
        out["secondLayerStyleSettings"] = {
            {"showCloseButton", settings.secondLayerStyleSettings->showCloseButton}};
    if (settings.variantName) out["variantName"] = *settings.variantName;
    return out;
}

Usercentrics& Usercentrics::Instance() {
    static Usercentrics instance;
    return instance;
}

Usercentrics::Usercentrics() : StandIn(kClientName) {}

// Decides whether a planned failure leaves as an exception. A call without an error callback
// throws for every Fail plan. One with an error callback throws only when the plan's Error is
// "Throw"; any other error returns from here and is left for the callback. The plan's Message is
// preferred as the text, with Error used when it is empty.
void Usercentrics::ThrowIfPlanned(const char* call, bool hasErrorCallback) const {
    const AnswerPlan plan = AnswerFor(call);
    if (plan.Mode != AnswerMode::Fail || (hasErrorCallback && plan.Error != "Throw")) return;
    throw UsercentricsException(plan.Message.empty() ? plan.Error : plan.Message);
}

void Usercentrics::Initialize(ReadyCallback onReady, ErrorCallback onError) {
    // Recorded before anything can throw, so a call that fails still shows up in the log with the
    // ids it used.
    Record("Initialize",
           {{"objectName", _objectName}, {"settingsId", _settingsId}, {"rulesetId", _rulesetId}});
    ThrowIfPlanned("Initialize", true);
    const AnswerPlan plan = AnswerFor("Initialize");
    // Without either id the planned answer is not used at all, though a planned throw above still
    // comes first. The error is posted, so the caller gets it after this call has returned.
    if (_settingsId.empty() && _rulesetId.empty()) {
        Engine::MainThreadQueue::Post([onError] {
            if (onError) onError("Usercentrics needs a settings id or a ruleset id");
        });
        return;
    }
    UsercentricsReadyStatus status;
    // A Fail plan skips decoding because its data is not needed for a ready status. The other
    // modes, Never included, must carry an object that decodes.
    if (plan.Mode != AnswerMode::Fail) status = Decoded<UsercentricsReadyStatus>(plan.Data, "Initialize");
    const int64_t timeout = _options.TimeoutMillis;
    // The cast comes before the division to keep fractions of a second: 1500 ms becomes 1.5, where
    // integer division would give 1. A time-out of 0 ms or less sets no bound.
    AnswerWithin(
        "Initialize", {}, static_cast<double>(timeout) / 1000,
        [onReady, status](const json&) {
            OnMainThread([onReady, status] {
                if (onReady) onReady(status);
            });
        },
        [onError](const Failure& f) {
            std::string message = f.Message.empty() ? f.Error : f.Message;
            OnMainThread([onError, message] {
                if (onError) onError(message);
            });
        },
        // The client gives up on its start once its configured time-out has passed.
        [onError, timeout] {
            if (onError) onError("Usercentrics initialization timed out after " + std::to_string(timeout) + " ms");
        });
}

// Serves the calls that return their data directly. Only the plan's mode, data and error texts
// count here, as nothing is delivered later. Never gives nullopt, Fail throws, and the remaining
// modes decode the data and return it at once.
template <class T>
std::optional<T> Usercentrics::Synchronous(const char* call) {
    Record(call);
    ThrowIfPlanned(call, false);
    const AnswerPlan plan = AnswerFor(call);
    if (plan.Mode == AnswerMode::Never) return std::nullopt;
    return Decoded<T>(plan.Data, call);
}

std::optional<UsercentricsCmpData> Usercentrics::GetCmpData() {
    return Synchronous<UsercentricsCmpData>("GetCmpData");
}

std::optional<AdditionalConsentModeData> Usercentrics::GetAdditionalConsentModeData() {
    return Synchronous<AdditionalConsentModeData>("GetAdditionalConsentModeData");
}

std::optional<CCPAData> Usercentrics::GetUSPData() {
    return Synchronous<CCPAData>("GetUSPData");
}

void Usercentrics::GetTCFData(std::function<void(const TCFData&)> callback) {
    Record("GetTCFData");
    ThrowIfPlanned("GetTCFData", false);
    // Decoded before Answer, so bad data throws here even under a plan that never calls back.
    // There is no error callback to pass on, as a Fail plan has already thrown.
    const TCFData data = Decoded<TCFData>(AnswerFor("GetTCFData").Data, "GetTCFData");
    Answer("GetTCFData", {}, [callback, data](const json&) {
        OnMainThread([callback, data] {
            if (callback) callback(data);
        });
    });
}

Engine::EventToken Usercentrics::SubscribeOnConsentUpdated(
    std::function<void(const UsercentricsConsentUpdatedEvent&)> handler) {
    Record("SubscribeOnConsentUpdated");
    return _consentUpdated.Add(std::move(handler));
}

Engine::EventToken Usercentrics::SubscribeOnConsentMediation(
    std::function<void(const ConsentMediationEvent&)> handler) {
    Record("SubscribeOnConsentMediation");
    return _consentMediation.Add(std::move(handler));
}

void Usercentrics::Unsubscribe(Engine::EventToken token) {
    Record("Unsubscribe");
    // One method serves both events: the mediation event is tried only when the first one did not
    // hold the token.
    if (!_consentUpdated.Remove(token)) _consentMediation.Remove(token);
}

void Usercentrics::ShowFirstLayer(DismissCallback onDismiss) {
    Record("ShowFirstLayer");
    ShowLayer("ShowFirstLayer", std::move(onDismiss));
}

void Usercentrics::ShowSecondLayer(const BannerSettings& settings, DismissCallback onDismiss) {
    // The settings are recorded as one compact JSON text, so a test can compare what the banner
    // was asked to look like.
    Record("ShowSecondLayer", {{"bannerSettings", ToJson(settings).dump()}});
    ShowLayer("ShowSecondLayer", std::move(onDismiss));
}

// The shared part of both layers; the callers record first, since this method does not. One set of
// answer data feeds both the dismissal response and the consent update, and both are built before
// the answer is scheduled.
void Usercentrics::ShowLayer(const char* call, DismissCallback onDismiss) {
    ThrowIfPlanned(call, false);
    const json data = AnswerFor(call).Data;
    const auto response = Decoded<UsercentricsConsentUserResponse>(data, call);
    std::optional<UsercentricsConsentUpdatedEvent> update;
    // The presence of the list decides whether the choice counts as saved. With "consents": [] the
    // event is raised with an empty list; with the member missing or null, only onDismiss runs.
    // The three consent strings go into the event alone, as the response has no place for them.
    if (Member(data, "consents")) {
        const std::string where = std::string("of ") + call;
        update = UsercentricsConsentUpdatedEvent{response.controllerId, OptionalText(data, "tcString", where),
                                                 OptionalText(data, "acString", where),
                                                 OptionalText(data, "uspString", where), response.consents};
    }
    Answer(call, {}, [this, onDismiss, response, update](const json&) {
        OnMainThread([this, onDismiss, response, update] {
            // The platform saves the choice before it closes the layer.
            if (update) _consentUpdated.Raise(*update);
            if (onDismiss) onDismiss(response);
        });
    });
}

// Raises the event directly on the calling thread, with no plan, no record and no hop through
// OnMainThread.
void Usercentrics::RaiseConsentUpdated(const UsercentricsConsentUpdatedEvent& event) {
    _consentUpdated.Raise(event);
}

void Usercentrics::RaiseConsentMediation(const ConsentMediationEvent& event) {
    _consentMediation.Raise(event);
}

// Handlers go as well as settings, so subscribers must subscribe again after a reset. With both
// ids empty, Initialize reports the missing id until one is set again.
void Usercentrics::OnReset() {
    _consentUpdated.Clear();
    _consentMediation.Clear();
    _objectName.clear();
    _settingsId.clear();
    _rulesetId.clear();
    _options = UsercentricsOptions{};
}

void RegisterUsercentricsStandIn() {
    // Creating the instance is enough, because the StandIn base joins the registry on
    // construction. Later calls find it already made and change nothing.
    Usercentrics::Instance();
}

}  // namespace Platform::Sdk
