#include "platform/sdk/applovin/Applovin.h"

#include <charconv>
#include <sstream>

namespace Platform::Sdk {
namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

std::string TextOr(const nlohmann::json& data, const char* key, const std::string& fallback) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

std::string MaxAdInfo::ToString() const {
    std::ostringstream out;
    out << "[MediatedNetworkInfo adUnitId: " << AdUnitIdentifier << ", adFormat: " << AdFormat
        << ", networkName: " << NetworkName << ", networkPlacement: " << NetworkPlacement
        << ", placement: " << Placement << ", creativeId: " << CreativeIdentifier << ", revenue: " << Revenue
        << "]";
    return out.str();
}

std::string MaxErrorInfo::ToString() const {
    return "[ErrorInfo code: " + std::to_string(Code) + ", message: " + Message + "]";
}

std::string MaxReward::ToString() const { return "[Reward label: " + Label + ", amount: " + std::to_string(Amount) + "]"; }

Applovin& Applovin::Instance() {
    static Applovin instance;
    return instance;
}

Applovin::Applovin() : StandIn(kClientName) {}

// The answers hold `this`; they are dropped before the members go.
Applovin::~Applovin() { Reset(); }

const char* Applovin::FormatName(MaxAdFormat format) {
    switch (format) {
        case MaxAdFormat::Interstitial: return "INTER";
        case MaxAdFormat::Rewarded: return "REWARDED";
        case MaxAdFormat::AppOpen: return "APPOPEN";
    }
    return "";
}

std::string Applovin::CallName(const char* verb, MaxAdFormat format) {
    switch (format) {
        case MaxAdFormat::Interstitial: return std::string(verb) + "Interstitial";
        case MaxAdFormat::Rewarded: return std::string(verb) + "RewardedAd";
        case MaxAdFormat::AppOpen: return std::string(verb) + "AppOpenAd";
    }
    return verb;
}

int32_t Applovin::CodeOf(const std::string& error) {
    int32_t code = kUnspecifiedErrorCode;
    auto [end, ec] = std::from_chars(error.data(), error.data() + error.size(), code);
    return ec == std::errc() && end == error.data() + error.size() ? code : kUnspecifiedErrorCode;
}

void Applovin::SetVerboseLogging(bool enabled) { Record("SetVerboseLogging", {{"enabled", Flag(enabled)}}); }

void Applovin::SetSdkKey(const std::string& key) {
    Record("SetSdkKey", {{"key", key}});
    std::lock_guard lock(_mutex);
    _sdkKey = key;
}

void Applovin::InitializeSdk() {
    Record("InitializeSdk");
    auto report = [this](bool success, const nlohmann::json& data) {
        MaxSdkConfiguration configuration;
        configuration.IsSuccessfullyInitialized = success;
        configuration.CountryCode = TextOr(data, "countryCode", "");
        configuration.ConsentDialogState = TextOr(data, "consentDialogState", "Unknown");
        {
            std::lock_guard lock(_mutex);
            _initialized = success;
            _configuration = configuration;
        }
        OnSdkInitializedEvent.Raise(configuration);
    };
    Answer(
        "InitializeSdk", {}, [report](const nlohmann::json& data) { report(true, data); },
        [report](const Failure& f) { report(false, f.Data); });
}

bool Applovin::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

MaxSdkConfiguration Applovin::GetSdkConfiguration() const {
    std::lock_guard lock(_mutex);
    return _configuration;
}

void Applovin::SetMuted(bool muted) { Record("SetMuted", {{"muted", Flag(muted)}}); }

void Applovin::SetCreativeDebuggerEnabled(bool enabled) {
    Record("SetCreativeDebuggerEnabled", {{"enabled", Flag(enabled)}});
}

void Applovin::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void Applovin::SetHasUserConsent(bool consent) {
    Record("SetHasUserConsent", {{"consent", Flag(consent)}});
    std::lock_guard lock(_mutex);
    _consent = consent;
}

void Applovin::SetUserId(const std::string& userId) {
    Record("SetUserId", {{"userId", userId}});
    std::lock_guard lock(_mutex);
    _userId = userId;
}

MaxFullScreenCallbacks& Applovin::Callbacks(MaxAdFormat format) {
    switch (format) {
        case MaxAdFormat::Interstitial: return _interstitial;
        case MaxAdFormat::Rewarded: return _rewarded;
        case MaxAdFormat::AppOpen: break;
    }
    return _appOpen;
}

void Applovin::Load(MaxAdFormat format, const std::string& adUnitId) {
    const std::string call = CallName("Load", format);
    Record(call, {{"adUnitId", adUnitId}});
    Answer(
        call, adUnitId,
        [this, format, adUnitId](const nlohmann::json& data) {
            MaxAdInfo info;
            info.AdUnitIdentifier = adUnitId;
            info.AdFormat = TextOr(data, "format", FormatName(format));
            info.NetworkName = TextOr(data, "network", "AppLovin");
            info.NetworkPlacement = TextOr(data, "networkPlacement", "");
            info.Placement = TextOr(data, "placement", "");
            info.CreativeIdentifier = TextOr(data, "creativeId", "");
            info.Revenue = data.value("revenue", 0.0);
            info.WaterfallInfo = MaxWaterfallInfo{data.value("latencyMillis", int64_t{0})};
            {
                std::lock_guard lock(_mutex);
                Unit& unit = _units[{format, adUnitId}];
                unit.Ready = true;
                unit.Info = info;
            }
            Callbacks(format).OnAdLoadedEvent.Raise(adUnitId, info);
        },
        [this, format, adUnitId](const Failure& f) {
            Callbacks(format).OnAdLoadFailedEvent.Raise(adUnitId, MaxErrorInfo{CodeOf(f.Error), f.Message});
        });
}

bool Applovin::IsReady(MaxAdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _units.find({format, adUnitId});
    return it != _units.end() && it->second.Ready;
}

MaxAdInfo Applovin::InfoOf(MaxAdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _units.find({format, adUnitId});
    if (it != _units.end()) return it->second.Info;
    MaxAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = FormatName(format);
    return info;
}

void Applovin::Show(MaxAdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                    const std::string& customData) {
    const std::string call = CallName("Show", format);
    std::vector<std::pair<std::string, std::string>> args = {{"adUnitId", adUnitId}};
    if (placement) args.emplace_back("placement", *placement);
    args.emplace_back("customData", customData);
    Record(call, std::move(args));
    if (!IsReady(format, adUnitId)) {
        Callbacks(format).OnAdDisplayFailedEvent.Raise(adUnitId, MaxErrorInfo{kNotReadyErrorCode, "No ad ready"},
                                                       InfoOf(format, adUnitId));
        return;
    }
    Answer(
        call, adUnitId,
        [this, format, adUnitId, placement](const nlohmann::json& data) { Display(format, adUnitId, placement, data); },
        [this, format, adUnitId](const Failure& f) {
            {
                std::lock_guard lock(_mutex);
                _units[{format, adUnitId}].Ready = false;  // a failed display uses the ad up too
            }
            FailDisplay(format, adUnitId, CodeOf(f.Error));
        });
}

void Applovin::Display(MaxAdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                       const nlohmann::json& data) {
    MaxAdInfo info = InfoOf(format, adUnitId);
    info.Placement = placement.value_or("");
    {
        std::lock_guard lock(_mutex);
        _units[{format, adUnitId}].Ready = false;  // a shown ad is used up
    }
    MaxFullScreenCallbacks& callbacks = Callbacks(format);
    callbacks.OnAdDisplayedEvent.Raise(adUnitId, info);
    if (format == MaxAdFormat::Rewarded && data.value("reward", true))
        callbacks.OnAdReceivedRewardEvent.Raise(adUnitId, MaxReward{"coins", 1}, info);
    MaxAdInfo paid = info;
    paid.Revenue = data.value("revenue", info.Revenue);
    paid.RevenuePrecision = "exact";
    callbacks.OnAdRevenuePaidEvent.Raise(adUnitId, paid);
    Answer(CallName("Hide", format), adUnitId,
           [this, format, adUnitId](const nlohmann::json&) { HideAd(format, adUnitId); });
}

void Applovin::SetLocalExtraParameter(MaxAdFormat format, const std::string& adUnitId, const std::string& key,
                                      const nlohmann::json& value) {
    Record(CallName("SetLocalExtraParameter", format), {{"adUnitId", adUnitId}, {"key", key}, {"value", value.dump()}});
    std::lock_guard lock(_mutex);
    _units[{format, adUnitId}].Extras[key] = value;
}

std::optional<bool> Applovin::HasUserConsent() const {
    std::lock_guard lock(_mutex);
    return _consent;
}

std::optional<std::string> Applovin::UserId() const {
    std::lock_guard lock(_mutex);
    return _userId;
}

std::optional<std::string> Applovin::SdkKey() const {
    std::lock_guard lock(_mutex);
    return _sdkKey;
}

std::map<std::string, nlohmann::json> Applovin::LocalExtras(MaxAdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _units.find({format, adUnitId});
    return it == _units.end() ? std::map<std::string, nlohmann::json>{} : it->second.Extras;
}

void Applovin::HideAd(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdHiddenEvent.Raise(adUnitId, InfoOf(format, adUnitId));
}

void Applovin::ClickAd(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdClickedEvent.Raise(adUnitId, InfoOf(format, adUnitId));
}

void Applovin::PayRevenue(MaxAdFormat format, const std::string& adUnitId, double revenue) {
    MaxAdInfo info = InfoOf(format, adUnitId);
    info.Revenue = revenue;
    info.RevenuePrecision = "exact";
    Callbacks(format).OnAdRevenuePaidEvent.Raise(adUnitId, info);
}

void Applovin::FailDisplay(MaxAdFormat format, const std::string& adUnitId, int32_t code) {
    Callbacks(format).OnAdDisplayFailedEvent.Raise(adUnitId, MaxErrorInfo{code, "Display failed"},
                                                   InfoOf(format, adUnitId));
}

void Applovin::OnReset() {
    {
        std::lock_guard lock(_mutex);
        _initialized = false;
        _configuration = {};
        _consent.reset();
        _userId.reset();
        _sdkKey.reset();
        _units.clear();
    }
    OnSdkInitializedEvent.Clear();
    for (MaxFullScreenCallbacks* callbacks : {&_interstitial, &_rewarded, &_appOpen}) {
        callbacks->OnAdLoadedEvent.Clear();
        callbacks->OnAdLoadFailedEvent.Clear();
        callbacks->OnAdDisplayedEvent.Clear();
        callbacks->OnAdClickedEvent.Clear();
        callbacks->OnAdHiddenEvent.Clear();
        callbacks->OnAdDisplayFailedEvent.Clear();
        callbacks->OnAdRevenuePaidEvent.Clear();
        callbacks->OnAdReceivedRewardEvent.Clear();
    }
}

void RegisterApplovinStandIn() { Applovin::Instance(); }

}  // namespace Platform::Sdk
