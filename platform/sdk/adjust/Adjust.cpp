/*
 * Plays the attribution client in-process: each public call checks its input, keeps the resulting
 * state, records one trace line and, where the client would reply, schedules an answer chosen by a
 * plan. A call first gives ThrowIfBroken the chance to throw, then refuses bad input, and only
 * then changes state and reaches Accept, so a failed call leaves no trace. Answers find their
 * callbacks in the configuration kept by Start. One mutex guards all the state; it is not
 * recursive, so every locked block ends before another locking method or a callback runs.
 */
#include "platform/sdk/adjust/Adjust.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/core/Log.h"

namespace Platform::Sdk {
namespace {

std::string Flag(bool value) {
    return value ? "true" : "false";
}

// The shortest text that reads back as the same double.
std::string Number(double value) {
    std::array<char, 64> buffer{};
    // to_chars ignores the locale and, with no precision given, picks the shortest exact form, so
    // 0.5 becomes "0.5" and not "0.500000". That keeps trace lines stable across machines.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::to_string(value);
}

void Error(const std::string& what) {
    Engine::Log::Write(Engine::LogType::Error, Adjust::kClientName, what);
}

// A text member of a report's data, none when absent; a member of another kind is dropped with an error.
std::optional<std::string> TextMember(const nlohmann::json& data, const char* key) {
    // find gives end() for a JSON value that is not an object, so null data reads as "member
    // absent" instead of throwing.
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    Error(std::string("bad report data: \"") + key + "\" is not a text");
    return std::nullopt;
}

// The response travels as JSON text, whatever the data holds.
std::optional<std::string> JsonMember(const nlohmann::json& data) {
    auto it = data.find("jsonResponse");
    if (it == data.end()) return std::nullopt;
    // Text is passed on as it stands, since dump would wrap it in a second pair of quotes; an
    // object such as {"a":1} is serialized to {"a":1}.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// An absent flag means no retry. A value of another kind, such as 1 or "true", is logged and also
// counts as no retry; it is not converted.
bool RetryMember(const nlohmann::json& data) {
    auto it = data.find("willRetry");
    if (it == data.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    Error("bad report data: \"willRetry\" is not a flag");
    return false;
}

AdjustSessionSuccess SessionSuccessFrom(const nlohmann::json& data) {
    // The values fill the struct by position, so their order must follow the declaration order of
    // AdjustSessionSuccess. All four are optional texts, and the compiler would not notice a swap.
    return {TextMember(data, "message"), TextMember(data, "timestamp"), TextMember(data, "adid"),
            JsonMember(data)};
}

AdjustEventSuccess EventSuccessFrom(const nlohmann::json& data, const std::string& token) {
    AdjustEventSuccess report{TextMember(data, "message"),    TextMember(data, "timestamp"),
                              TextMember(data, "adid"),       TextMember(data, "eventToken"),
                              TextMember(data, "callbackId"), JsonMember(data)};
    // The token of the tracked event stands in when the data names none, or names one that is not
    // a text. A plan can therefore leave "eventToken" out and the report still identifies its
    // event.
    if (!report.EventToken) report.EventToken = token;
    return report;
}

// Hands a copied value to the callback where the plan says.
template <class T>
std::function<void(const nlohmann::json&)> Deliver(std::function<void(const T&)> callback, T value) {
    // The lambda owns both the callback and the report, because the plan may run it after the Fire
    // call has returned. An empty callback, as before a start, makes the delivery a no-op.
    return [callback = std::move(callback), value = std::move(value)](const nlohmann::json&) {
        if (callback) callback(value);
    };
}

}  // namespace

std::string_view ToString(AdjustLogLevel level) {
    // Looks the number up in the table that PQ_ENUM_NAMES registers in the header, so a new level
    // needs an entry there too; without one it prints as "Unknown".
    for (const auto& [name, value] : Engine::EnumNames<AdjustLogLevel>::Get())
        if (value == static_cast<int64_t>(level)) return name;
    return "Unknown";
}

std::string_view ToString(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Sandbox ? "Sandbox" : "Production";
}

bool AdjustAttribution::Apply(const nlohmann::json& members, std::string& error) {
    if (!members.is_object()) {
        error = "an attribution must be a JSON object";
        return false;
    }
    // All changes go to a copy that replaces the record only after the last member has passed.
    // With {"campaign": "x", "network": 5} the campaign is already set in the copy when the
    // network fails, yet this record keeps both old values.
    AdjustAttribution next = *this;
    // Maps each JSON key to the field it fills through a pointer to member. A new text field needs
    // only a row here; costAmount is handled apart because it is a number.
    const std::pair<const char*, std::string AdjustAttribution::*> texts[] = {
        {"trackerToken", &AdjustAttribution::TrackerToken},
        {"trackerName", &AdjustAttribution::TrackerName},
        {"network", &AdjustAttribution::Network},
        {"campaign", &AdjustAttribution::Campaign},
        {"adgroup", &AdjustAttribution::Adgroup},
        {"creative", &AdjustAttribution::Creative},
        {"clickLabel", &AdjustAttribution::ClickLabel},
        {"costType", &AdjustAttribution::CostType},
        {"costCurrency", &AdjustAttribution::CostCurrency},
        {"fbInstallReferrer", &AdjustAttribution::FbInstallReferrer},
    };
    for (const auto& [key, value] : members.items()) {
        if (key == "costAmount") {
            if (!value.is_number()) {
                error = "\"costAmount\" must be a number";
                return false;
            }
            next.CostAmount = value.get<double>();
            continue;
        }
        bool known = false;
        for (const auto& [name, field] : texts) {
            if (key != name) continue;
            if (!value.is_string()) {
                error = "\"" + key + "\" must be a text";
                return false;
            }
            next.*field = value.get<std::string>();
            known = true;
        }
        if (!known) {
            // An unlisted key is an error, not ignored, so a misspelled member in a plan shows up
            // in the log instead of silently having no effect.
            error = "unknown attribution member \"" + key + "\"";
            return false;
        }
    }
    *this = std::move(next);
    return true;
}

Adjust& Adjust::Instance() {
    // The local static is built on the first call, and the language makes that safe when several
    // threads arrive at once.
    static Adjust instance;
    return instance;
}

Adjust::Adjust() : StandIn(kClientName) {}

AdjustAttribution Adjust::DefaultAttribution() {
    AdjustAttribution a;
    a.TrackerToken = "desktop-tracker";
    a.TrackerName = "Organic";
    a.Network = "Organic";
    return a;
}

// Builds two forms of the same call: key and raw value pairs for lookup, and the readable trace
// line. Callers must have finished validating, since whatever arrives here joins the stream. It
// must be called without holding the mutex in the callers' pattern of locking state first and
// recording after.
void Adjust::Accept(const std::string& call, const std::vector<Arg>& args) {
    std::vector<std::pair<std::string, std::string>> recorded;
    std::string line = call;
    if (!args.empty()) {
        line += "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) line += ", ";
            // dump quotes a text and escapes what is inside it, so a quote or line break in a
            // value cannot split the trace line. The text a"b appears as "a\"b", while a flag or
            // number appears bare, as in consent=true.
            line += args[i].Key + "=" + (args[i].Text ? nlohmann::json(args[i].Value).dump() : args[i].Value);
            recorded.emplace_back(args[i].Key, args[i].Value);
        }
        line += ")";
    }
    Record(call, std::move(recorded), std::move(line));
}

void Adjust::ThrowIfBroken(const std::string& call) const {
    std::lock_guard lock(_mutex);
    // The exception takes its own copy of the message, and the lock is released as the exception
    // unwinds, so the caller can use the client again at once.
    if (auto it = _throws.find(call); it != _throws.end()) throw AdjustException(it->second);
}

void Adjust::ThrowOn(std::string call, std::string message) {
    std::lock_guard lock(_mutex);
    // The key must equal the name the method passes to ThrowIfBroken, such as "OnPause". A second
    // ThrowOn for the same call replaces the message.
    _throws[std::move(call)] = std::move(message);
}

void Adjust::Refuse(const std::string& call, const std::string& why) {
    Error(call + " refused: " + why);
}

template <class F>
F Adjust::Callback(F AdjustConfig::*member) const {
    std::lock_guard lock(_mutex);
    // Returning a copy lets the caller invoke it after the lock is gone. A callback that calls
    // back into the client would otherwise block on the mutex its own thread holds.
    return _config ? (*_config).*member : F();
}

void Adjust::Start(const AdjustConfig& config) {
    ThrowIfBroken("Start");
    if (config.AppToken.empty()) return Refuse("Start", "the app token is empty");
    bool again = false;
    {
        // The check and the store share one lock, so of two threads starting at once exactly one
        // wins and the other is refused. The configuration has to be in place before Answer below,
        // because the handlers look up their callbacks in it.
        std::lock_guard lock(_mutex);
        again = _config.has_value();
        if (!again) _config = config;
    }
    if (again) return Refuse("Start", "the client has already started");
    // The order of the arguments is the order in the trace line, so moving one changes the text
    // that readers of TraceLines compare. Optional settings appear only when set: no default
    // tracker means no defaultTracker entry at all.
    std::vector<Arg> args{
        {"appToken", config.AppToken},
        {"environment", std::string(ToString(config.Environment)), false},
        {"allowSuppressLogLevel", Flag(config.AllowSuppressLogLevel), false},
        {"logLevel", std::string(ToString(config.LogLevel)), false},
        {"sendInBackground", Flag(config.SendInBackground), false},
        {"launchDeferredDeeplink", Flag(config.LaunchDeferredDeeplink), false},
    };
    if (config.DefaultTracker) args.push_back({"defaultTracker", *config.DefaultTracker});
    args.push_back({"needsCost", Flag(config.NeedsCost), false});
    args.push_back({"preinstallTracking", Flag(config.PreinstallTracking), false});
    if (config.PreinstallFilePath) args.push_back({"preinstallFilePath", *config.PreinstallFilePath});
    args.push_back({"adServicesInfoReading", Flag(config.AdServicesInfoReading), false});
    args.push_back({"idfaInfoReading", Flag(config.IdfaInfoReading), false});
    args.push_back({"coppaCompliant", Flag(config.CoppaCompliant), false});
    args.push_back({"playStoreKidsApp", Flag(config.PlayStoreKidsApp), false});
    args.push_back({"linkMe", Flag(config.LinkMe), false});
    args.push_back({"skAdNetworkHandling", Flag(config.SkAdNetworkHandling), false});
    if (config.FbAppId) args.push_back({"fbAppId", *config.FbAppId});
    std::string callbacks;
    // Joins the names of the callbacks that are set, with a comma before all but the first. Event
    // success and attribution changed alone give "eventSuccess,attributionChanged"; with none set
    // the argument is still recorded, as an empty text.
    auto named = [&callbacks](bool set, const char* name) {
        if (set) callbacks += (callbacks.empty() ? "" : ",") + std::string(name);
    };
    named(bool(config.EventSuccessDelegate), "eventSuccess");
    named(bool(config.EventFailureDelegate), "eventFailure");
    named(bool(config.SessionSuccessDelegate), "sessionSuccess");
    named(bool(config.SessionFailureDelegate), "sessionFailure");
    named(bool(config.DeferredDeeplinkDelegate), "deferredDeeplink");
    named(bool(config.AttributionChangedDelegate), "attributionChanged");
    args.push_back({"callbacks", callbacks});
    Accept("Start", args);

    Answer(
        "Start", {},
        [this](const nlohmann::json& data) {
            if (auto callback = Callback(&AdjustConfig::SessionSuccessDelegate))
                callback(SessionSuccessFrom(data));
            // The attribution plan is asked for only here, inside the successful answer, so a
            // failed start reports no attribution, and the session callback has returned before
            // the attribution is scheduled.
            AnswerWith(AnswerFor("Attribution"), [this](const nlohmann::json& members) {
                // Plan data is laid over the defaults: {"network": "Ads"} yields network "Ads"
                // with tracker name "Organic" and the default token still in place.
                AdjustAttribution attribution = DefaultAttribution();
                std::string error;
                // Bad data stops before ReportAttribution, so the held attribution stays as it was
                // and no callback runs.
                if (!attribution.Apply(members, error)) {
                    Error("bad Attribution data: " + error + "; no attribution is reported");
                    return;
                }
                ReportAttribution(attribution);
            });
        },
        [this](const Failure& failure) {
            AdjustSessionFailure report;
            // Assigns only the base part of the failure report, reusing the success parser for the
            // shared members; WillRetry is filled separately below.
            static_cast<AdjustSessionSuccess&>(report) = SessionSuccessFrom(failure.Data);
            // A "message" in the data wins over the plan's own failure message. If both are
            // missing, the report's message stays none, not an empty text.
            if (!report.Message && !failure.Message.empty()) report.Message = failure.Message;
            report.WillRetry = RetryMember(failure.Data);
            if (auto callback = Callback(&AdjustConfig::SessionFailureDelegate)) callback(report);
        });
}

void Adjust::ReportAttribution(const AdjustAttribution& attribution) {
    {
        // The value is stored before the callback runs, so a callback that asks for the held
        // attribution sees the new one. The inner block frees the mutex, which Callback takes
        // again.
        std::lock_guard lock(_mutex);
        _attribution = attribution;
    }
    if (auto callback = Callback(&AdjustConfig::AttributionChangedDelegate)) callback(attribution);
}

void Adjust::ProcessDeeplink(const std::string& url) {
    ThrowIfBroken("ProcessDeeplink");
    if (url.empty()) return Refuse("ProcessDeeplink", "the link is empty");
    {
        std::lock_guard lock(_mutex);
        _deeplinks.push_back(url);
    }
    Accept("ProcessDeeplink", {{"url", url}});
}

void Adjust::TrackMeasurementConsent(bool consent) {
    ThrowIfBroken("TrackMeasurementConsent");
    {
        // Consent given or withdrawn is stored as a value; the optional stays empty only until the
        // first call, which keeps "never asked" apart from "refused".
        std::lock_guard lock(_mutex);
        _measurementConsent = consent;
    }
    Accept("TrackMeasurementConsent", {{"consent", Flag(consent), false}});
}

void Adjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
    ThrowIfBroken("TrackThirdPartySharing");
    // IsEnabled has three states, traced as enabled=true, enabled=false or enabled=unset.
    std::vector<Arg> args{{"enabled", sharing.IsEnabled ? Flag(*sharing.IsEnabled) : "unset", false}};
    for (const auto& option : sharing.GranularOptions) {
        // The options are checked while the arguments are built, before anything is stored. One
        // bad entry, even the last, refuses the whole record. An empty option value is allowed;
        // only the partner and key are required.
        if (option.Partner.empty() || option.Key.empty())
            return Refuse("TrackThirdPartySharing", "a granular option needs a partner and a key");
        args.push_back({"granular." + option.Partner + "." + option.Key, option.Value});
    }
    for (const auto& setting : sharing.PartnerSharingSettings) {
        if (setting.Partner.empty() || setting.Key.empty())
            return Refuse("TrackThirdPartySharing", "a partner setting needs a partner and a key");
        args.push_back({"partner." + setting.Partner + "." + setting.Key, Flag(setting.Value), false});
    }
    {
        std::lock_guard lock(_mutex);
        _sharing.push_back(sharing);
    }
    Accept("TrackThirdPartySharing", args);
}

void Adjust::SetPushToken(const std::string& token) {
    ThrowIfBroken("SetPushToken");
    if (token.empty()) return Refuse("SetPushToken", "the token is empty");
    {
        std::lock_guard lock(_mutex);
        _pushToken = token;
    }
    Accept("SetPushToken", {{"token", token}});
}

// Serves both switches through a pointer to member. The flag is written and the call recorded even
// if the value does not change, so two pauses in a row leave two trace lines.
void Adjust::SetFlag(const char* call, bool Adjust::*flag, bool value) {
    ThrowIfBroken(call);
    {
        std::lock_guard lock(_mutex);
        this->*flag = value;
    }
    Accept(call, {});
}

void Adjust::SwitchToOfflineMode() { SetFlag("SwitchToOfflineMode", &Adjust::_offline, true); }

void Adjust::SwitchBackToOnlineMode() { SetFlag("SwitchBackToOnlineMode", &Adjust::_offline, false); }

void Adjust::OnPause() { SetFlag("OnPause", &Adjust::_paused, true); }

void Adjust::OnResume() { SetFlag("OnResume", &Adjust::_paused, false); }

void Adjust::TrackEvent(const AdjustEvent& event) {
    ThrowIfBroken("TrackEvent");
    if (event.Token.empty()) return Refuse("TrackEvent", "the event token is empty");
    // Tests whether a revenue was set, not its size, so a revenue of 0 needs a currency too.
    if (event.Revenue && event.Currency.empty()) return Refuse("TrackEvent", "a revenue needs a currency");
    std::vector<Arg> args{{"token", event.Token}};
    // The currency is traced only together with a revenue; one set on its own is left out without
    // a refusal.
    if (event.Revenue) {
        args.push_back({"revenue", Number(*event.Revenue), false});
        args.push_back({"currency", event.Currency});
    }
    // Parameters keep the order they were added in, and repeated keys each get their own entry.
    // The prefix keeps a parameter called "token" apart from the event's own token.
    for (const auto& [key, value] : event.CallbackParameters) args.push_back({"callback." + key, value});
    Accept("TrackEvent", args);
    // The handlers hold their own copy of the token, since a delayed answer can run after the
    // caller's event is gone.
    const std::string token = event.Token;
    Answer(
        "TrackEvent", token,
        [this, token](const nlohmann::json& data) {
            // The callback is looked up when the answer arrives, not when the event is tracked. An
            // event tracked before the start is still recorded, and its report is dropped if no
            // start has happened by then.
            if (auto callback = Callback(&AdjustConfig::EventSuccessDelegate))
                callback(EventSuccessFrom(data, token));
        },
        [this, token](const Failure& failure) {
            AdjustEventFailure report;
            static_cast<AdjustEventSuccess&>(report) = EventSuccessFrom(failure.Data, token);
            if (!report.Message && !failure.Message.empty()) report.Message = failure.Message;
            report.WillRetry = RetryMember(failure.Data);
            if (auto callback = Callback(&AdjustConfig::EventFailureDelegate)) callback(report);
        });
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& adRevenue) {
    ThrowIfBroken("TrackAdRevenue");
    if (adRevenue.Source.empty()) return Refuse("TrackAdRevenue", "the source is empty");
    if (adRevenue.Revenue && adRevenue.Currency.empty())
        return Refuse("TrackAdRevenue", "a revenue needs a currency");
    std::vector<Arg> args{{"source", adRevenue.Source}};
    if (adRevenue.Revenue) {
        args.push_back({"revenue", Number(*adRevenue.Revenue), false});
        args.push_back({"currency", adRevenue.Currency});
    }
    // These three are traced even when empty, as in unit="", so each ad revenue line has the same
    // tail. No answer is scheduled after it: this call has no report.
    args.push_back({"network", adRevenue.AdRevenueNetwork});
    args.push_back({"unit", adRevenue.AdRevenueUnit});
    args.push_back({"placement", adRevenue.AdRevenuePlacement});
    Accept("TrackAdRevenue", args);
}

void Adjust::GetAttribution(std::function<void(const std::optional<AdjustAttribution>&)> callback) {
    ThrowIfBroken("GetAttribution");
    Accept("GetAttribution", {});
    Answer(
        "GetAttribution", {},
        [this, callback](const nlohmann::json& data) {
            // Reads the held attribution when the answer arrives, so a change made between the
            // call and a delayed answer is included.
            std::optional<AdjustAttribution> answer = Attribution();
            if (auto it = data.find("attribution"); it != data.end()) {
                // Starts from an empty record, unlike the start's attribution, which begins with
                // the defaults. Data {"attribution": {"network": "Ads"}} answers with an empty
                // tracker name, whatever the client holds. The planned value goes to this callback
                // only and does not become the held attribution.
                AdjustAttribution planned;
                std::string error;
                if (planned.Apply(*it, error)) {
                    answer = planned;
                } else {
                    Error("bad GetAttribution data: " + error + "; answering none");
                    answer.reset();
                }
            }
            if (callback) callback(answer);
        },
        [callback](const Failure&) {
            // A failure still calls back, with none, so a caller waiting for the answer is not
            // left hanging.
            if (callback) callback(std::nullopt);
        });
}

void Adjust::GetAdid(std::function<void(const std::string& adid)> callback) {
    ThrowIfBroken("GetAdid");
    Accept("GetAdid", {});
    Answer(
        "GetAdid", {},
        [this, callback](const nlohmann::json& data) {
            // The identifier set by SetAdid is the fallback, read at answer time. A text "adid" in
            // the data replaces it for this answer only; a value of another kind gives an empty
            // text, the same as a failure.
            std::string adid = Adid();
            if (auto it = data.find("adid"); it != data.end()) {
                if (it->is_string()) {
                    adid = it->get<std::string>();
                } else {
                    Error("bad GetAdid data: \"adid\" is not a text");
                    adid.clear();
                }
            }
            if (callback) callback(adid);
        },
        [callback](const Failure&) {
            if (callback) callback(std::string());
        });
}

std::vector<std::string> Adjust::TraceLines() const { return Calls().Lines(); }

void Adjust::SetAdid(std::string adid) {
    std::lock_guard lock(_mutex);
    _adid = std::move(adid);
}

std::string Adjust::Adid() const {
    std::lock_guard lock(_mutex);
    return _adid;
}

void Adjust::SetAttribution(std::optional<AdjustAttribution> attribution) {
    // Changes the held value silently. To have the attribution callback run as well, use
    // FireAttributionChanged.
    std::lock_guard lock(_mutex);
    _attribution = std::move(attribution);
}

std::optional<AdjustAttribution> Adjust::Attribution() const {
    std::lock_guard lock(_mutex);
    return _attribution;
}

void Adjust::FireAttributionChanged(AdjustAttribution attribution, AnswerPlan plan) {
    // Only a warning: the attribution is still delivered to ReportAttribution and becomes the held
    // one, even when there is no callback to tell.
    if (!Started())
        Engine::Log::Warning("Adjust stand-in: an attribution change before the start reaches no callback");
    AnswerWith(std::move(plan), [this, attribution = std::move(attribution)](const nlohmann::json&) {
        ReportAttribution(attribution);
    });
}

void Adjust::FireDeferredDeeplink(std::string url, AnswerPlan plan) {
    if (!Started())
        Engine::Log::Warning("Adjust stand-in: a deferred deep link before the start reaches no callback");
    AnswerWith(std::move(plan), [this, url = std::move(url)](const nlohmann::json&) {
        // Looked up at delivery, so under a delayed plan a start that happens in the meantime does
        // receive the link.
        if (auto callback = Callback(&AdjustConfig::DeferredDeeplinkDelegate)) callback(url);
    });
}

void Adjust::FireSessionSuccess(AdjustSessionSuccess report, AnswerPlan plan) {
    // Here the callback is copied at the time of the call, not at delivery. A reset or a new start
    // before a delayed delivery does not change who gets the report. The three Fire methods below
    // work the same way.
    AnswerWith(std::move(plan), Deliver(Callback(&AdjustConfig::SessionSuccessDelegate), std::move(report)));
}

void Adjust::FireSessionFailure(AdjustSessionFailure report, AnswerPlan plan) {
    AnswerWith(std::move(plan), Deliver(Callback(&AdjustConfig::SessionFailureDelegate), std::move(report)));
}

void Adjust::FireEventSuccess(AdjustEventSuccess report, AnswerPlan plan) {
    AnswerWith(std::move(plan), Deliver(Callback(&AdjustConfig::EventSuccessDelegate), std::move(report)));
}

void Adjust::FireEventFailure(AdjustEventFailure report, AnswerPlan plan) {
    AnswerWith(std::move(plan), Deliver(Callback(&AdjustConfig::EventFailureDelegate), std::move(report)));
}

bool Adjust::Started() const {
    std::lock_guard lock(_mutex);
    return _config.has_value();
}

std::optional<AdjustConfig> Adjust::Config() const {
    std::lock_guard lock(_mutex);
    // Hands out a full copy, so the caller can keep reading it, or invoke its callbacks, after a
    // reset has cleared the original.
    return _config;
}

bool Adjust::Offline() const {
    std::lock_guard lock(_mutex);
    return _offline;
}

bool Adjust::Paused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

std::optional<bool> Adjust::MeasurementConsent() const {
    std::lock_guard lock(_mutex);
    return _measurementConsent;
}

std::optional<std::string> Adjust::PushToken() const {
    std::lock_guard lock(_mutex);
    return _pushToken;
}

std::vector<std::string> Adjust::ProcessedDeeplinks() const {
    std::lock_guard lock(_mutex);
    return _deeplinks;
}

std::vector<AdjustThirdPartySharing> Adjust::SharingRecords() const {
    std::lock_guard lock(_mutex);
    return _sharing;
}

void Adjust::OnReset() {
    // Clears everything in one locked step, so no other thread sees a half-reset client. A new
    // state field must be added here as well, or its value would carry over into the next run.
    std::lock_guard lock(_mutex);
    _adid = kDefaultAdid;
    // Dropping the configuration is what lets Start be accepted again. Answers that look up their
    // callback at delivery find none from here until the next start.
    _config.reset();
    _attribution.reset();
    _offline = false;
    _paused = false;
    _measurementConsent.reset();
    _pushToken.reset();
    _deeplinks.clear();
    _sharing.clear();
    _throws.clear();
}

void RegisterAdjustStandIn() {
    // The call matters for its side effect: the first use of Instance constructs the client and
    // its StandIn base under the client's name. Calling it again changes nothing.
    Adjust::Instance();
}

}  // namespace Platform::Sdk
