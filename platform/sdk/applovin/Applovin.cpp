/*
 * Plays the AppLovin client for full-screen ads and for banner and MREC views, raising its events
 * as the plans answer. A full-screen ad goes from Load, which marks its unit ready, through Show
 * and Display, which use it up, to HideAd; units are keyed by format and ad unit id. A view goes
 * through Created and LoadView, and ShowView or a finished load pays its impression through
 * DueImpression. _mutex guards the units, views and settings but is not recursive, so events are
 * raised and other locking methods called after it is released.
 */
#include "platform/sdk/applovin/Applovin.h"

#include <charconv>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"

namespace Platform::Sdk {
namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

// A key that is missing and one whose value is not text both give the fallback: {"network": 5}
// reads as the default name.
std::string TextOr(const nlohmann::json& data, const char* key, const std::string& fallback) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The ad information of a load, from the plan's data.
MaxAdInfo LoadedInfo(const nlohmann::json& data, const std::string& adUnitId, const char* format) {
    MaxAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = TextOr(data, "format", format);
    info.NetworkName = TextOr(data, "network", "AppLovin");
    info.NetworkPlacement = TextOr(data, "networkPlacement", "");
    info.Placement = TextOr(data, "placement", "");
    info.CreativeIdentifier = TextOr(data, "creativeId", "");
    // value() throws on JSON that is not an object, so data has to be one here, even if it is
    // empty.
    info.Revenue = data.value("revenue", 0.0);
    info.WaterfallInfo = MaxWaterfallInfo{data.value("latencyMillis", int64_t{0})};
    return info;
}

// What a paid impression reports: the ad's information with the exact revenue paid.
MaxAdInfo Paid(MaxAdInfo info, double revenue) {
    info.Revenue = revenue;
    info.RevenuePrecision = "exact";
    return info;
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

const char* Applovin::FormatName(MaxViewFormat format) { return format == MaxViewFormat::Banner ? "BANNER" : "MREC"; }

// Builds the names used for records and, where a call has an answer, as the plan's key, so a
// changed suffix would miss existing plans. "Load" gives "LoadBanner" or "LoadMRec", spelled
// unlike FormatName's "MREC".
std::string Applovin::CallName(const char* verb, MaxViewFormat format) {
    return std::string(verb) + (format == MaxViewFormat::Banner ? "Banner" : "MRec");
}

std::string Applovin::CallName(const char* verb, MaxAdFormat format) {
    switch (format) {
        case MaxAdFormat::Interstitial: return std::string(verb) + "Interstitial";
        case MaxAdFormat::Rewarded: return std::string(verb) + "RewardedAd";
        case MaxAdFormat::AppOpen: return std::string(verb) + "AppOpenAd";
    }
    return verb;
}

// Turns a plan's error text into a number when the whole text is one: "204" gives 204, while "",
// "no fill" and a number too large for int32_t give kUnspecifiedErrorCode.
int32_t Applovin::CodeOf(const std::string& error) {
    int32_t code = kUnspecifiedErrorCode;
    auto [end, ec] = std::from_chars(error.data(), error.data() + error.size(), code);
    // The end check matters because from_chars stops at the first non-digit without an error:
    // "204x" would otherwise pass as 204.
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
    // Both outcomes run through this one closure, so a failed start also stores a configuration,
    // with its flag false, and raises the event.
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

// Returns a reference to a member without taking _mutex, so it can be called with or without the
// lock. A value outside the enum lands on the app-open set.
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
            MaxAdInfo info = LoadedInfo(data, adUnitId, FormatName(format));
            {
                std::lock_guard lock(_mutex);
                // Creates the unit if it is missing. The fields are set one by one, not by
                // replacing the unit, so Extras given before the load survive.
                Unit& unit = _units[{format, adUnitId}];
                unit.Ready = true;
                unit.Info = info;
            }
            Callbacks(format).OnAdLoadedEvent.Raise(adUnitId, info);
        },
        [this, format, adUnitId](const Failure& f) {
            // _units is left alone, so an ad loaded earlier stays ready after a failed reload.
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
    // No plan is asked here: the failure is raised inside Show itself, before it returns.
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
            // FailDisplay goes through InfoOf, which locks _mutex, so it has to stay outside the
            // block above.
            FailDisplay(format, adUnitId, CodeOf(f.Error));
        });
}

// Plays a successful show in a fixed order: displayed, reward for a rewarded ad, revenue, then the
// hide. The first three share one info taken at the start, with the placement of this show in it.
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
    // The reward is given unless the plan's data says {"reward": false}, which plays a show
    // without one.
    if (format == MaxAdFormat::Rewarded && data.value("reward", true))
        callbacks.OnAdReceivedRewardEvent.Raise(adUnitId, MaxReward{"coins", 1}, info);
    // The show's data may override the load's revenue: a load with 0.02 pays 0.02 by default, or
    // 0.05 with {"revenue": 0.05}.
    callbacks.OnAdRevenuePaidEvent.Raise(adUnitId, Paid(info, data.value("revenue", info.Revenue)));
    // The hide has a plan of its own, such as "HideInterstitial" with the unit id, so the control
    // side can keep the ad open for a while or for good.
    Answer(CallName("Hide", format), adUnitId,
           [this, format, adUnitId](const nlohmann::json&) { HideAd(format, adUnitId); });
}

void Applovin::SetLocalExtraParameter(MaxAdFormat format, const std::string& adUnitId, const std::string& key,
                                      const nlohmann::json& value) {
    Record(CallName("SetLocalExtraParameter", format), {{"adUnitId", adUnitId}, {"key", key}, {"value", value.dump()}});
    std::lock_guard lock(_mutex);
    _units[{format, adUnitId}].Extras[key] = value;
}

MaxViewCallbacks& Applovin::ViewCallbacks(MaxViewFormat format) {
    return format == MaxViewFormat::Banner ? _banner : _mrec;
}

namespace {

// Whether a view is made on the main thread, as the client requires.
std::pair<std::string, std::string> OnMain() {
    return {"mainThread", Engine::MainThreadQueue::IsMainThread() ? "true" : "false"};
}

// Streams drop trailing zeros, so 320 is recorded as "320" where std::to_string gives
// "320.000000"; digits past the sixth are rounded off.
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Shared end of both CreateView overloads. place fills in the position and runs under _mutex, so
// it must not call back into a locking method.
void Applovin::Created(MaxViewFormat format, const std::string& adUnitId,
                       std::vector<std::pair<std::string, std::string>> args, const std::function<void(MaxView&)>& place) {
    Record(CallName("Create", format), std::move(args));
    {
        std::lock_guard lock(_mutex);
        ViewState& state = _views[{format, adUnitId}];
        // A new view: what the earlier one had is gone, but local extras belong to the unit.
        MaxView fresh;
        fresh.Created = true;
        fresh.Creations = state.View.Creations + 1;
        fresh.LocalExtras = state.View.LocalExtras;
        fresh.Impressions = state.View.Impressions;
        place(fresh);
        state.View = std::move(fresh);
        // Load answers carry the generation they started with: one asked for at 4 finds 5 after
        // this and is dropped by LoadView.
        ++state.Generation;
        state.ImpressionPaid = false;
    }
    LoadView(format, adUnitId);
}

void Applovin::CreateView(MaxViewFormat format, const std::string& adUnitId, int32_t position) {
    Created(format, adUnitId, {{"adUnitId", adUnitId}, {"position", std::to_string(position)}, OnMain()},
            [position](MaxView& view) { view.Position = position; });
}

void Applovin::CreateView(MaxViewFormat format, const std::string& adUnitId, float x, float y) {
    Created(format, adUnitId, {{"adUnitId", adUnitId}, {"x", Number(x)}, {"y", Number(y)}, OnMain()},
            [x, y](MaxView& view) {
                view.X = x;
                view.Y = y;
            });
}

// Asks for an ad for the view as it stands now. The generation is read first, so a view recreated
// or destroyed before the answer gets no event from it.
void Applovin::LoadView(MaxViewFormat format, const std::string& adUnitId) {
    uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        generation = _views[{format, adUnitId}].Generation;
    }
    const std::string call = CallName("Load", format);
    // The answer counts only for the view it was made for.
    auto current = [this, format, adUnitId, generation]() -> ViewState* {
        auto it = _views.find({format, adUnitId});
        return it != _views.end() && it->second.Generation == generation && it->second.View.Created ? &it->second
                                                                                                      : nullptr;
    };
    Answer(
        call, adUnitId,
        [this, format, adUnitId, current](const nlohmann::json& data) {
            MaxAdInfo info = LoadedInfo(data, adUnitId, FormatName(format));
            std::optional<MaxAdInfo> impression;
            {
                std::lock_guard lock(_mutex);
                ViewState* state = current();
                if (!state) return;
                // Read at answer time, so a placement set while the load was running still counts,
                // and it wins over the plan's.
                if (state->View.Placement) info.Placement = *state->View.Placement;
                state->View.Loaded = true;
                state->View.Info = info;
                // A new ad owes its own impression, so a refresh of a visible view pays again.
                state->ImpressionPaid = false;
                // Lets the impression pay another amount than the load announced: {"revenue":
                // 0.01, "impressionRevenue": 0.02} loads with 0.01 and pays 0.02.
                state->ImpressionRevenue = data.value("impressionRevenue", info.Revenue);
                impression = DueImpression(*state);
            }
            ViewCallbacks(format).OnAdLoadedEvent.Raise(adUnitId, info);
            if (impression) ViewCallbacks(format).OnAdRevenuePaidEvent.Raise(adUnitId, *impression);
        },
        [this, format, adUnitId, current](const Failure& f) {
            {
                std::lock_guard lock(_mutex);
                if (!current()) return;
            }
            // The view's Loaded and Info are untouched, so after a failed refresh it still holds
            // the earlier ad.
            ViewCallbacks(format).OnAdLoadFailedEvent.Raise(adUnitId, MaxErrorInfo{CodeOf(f.Error), f.Message});
        });
}

// Pays once per loaded ad, whichever of load and show comes last. Loaded while hidden: nothing;
// ShowView: paid, Impressions 1; hidden and shown again: nothing; a new load while visible: paid,
// Impressions 2. The caller must hold _mutex and raise the event after releasing it.
std::optional<MaxAdInfo> Applovin::DueImpression(ViewState& state) {
    if (!state.View.Created || !state.View.Visible || !state.View.Loaded || state.ImpressionPaid) return std::nullopt;
    state.ImpressionPaid = true;
    ++state.View.Impressions;
    return Paid(state.View.Info, state.ImpressionRevenue);
}

void Applovin::ChangeView(MaxViewFormat format, const std::string& adUnitId, const std::string& call,
                          std::vector<std::pair<std::string, std::string>> args,
                          const std::function<void(MaxView&)>& change) {
    args.insert(args.begin(), {"adUnitId", adUnitId});
    Record(call, std::move(args));
    std::lock_guard lock(_mutex);
    // Creates a missing entry, so a setting may come before the view; Created later carries over
    // its local extras but not its other settings. change runs under the lock.
    change(_views[{format, adUnitId}].View);
}

void Applovin::SetViewWidth(MaxViewFormat format, const std::string& adUnitId, float width) {
    ChangeView(format, adUnitId, CallName("Set", format) + "Width", {{"width", Number(width)}},
               [width](MaxView& view) { view.Width = width; });
}

void Applovin::SetViewExtraParameter(MaxViewFormat format, const std::string& adUnitId, const std::string& key,
                                     const std::string& value) {
    ChangeView(format, adUnitId, CallName("Set", format) + "ExtraParameter", {{"key", key}, {"value", value}},
               [key, value](MaxView& view) { view.Extras[key] = value; });
}

void Applovin::SetViewBackgroundColor(MaxViewFormat format, const std::string& adUnitId, Engine::Color color) {
    ChangeView(format, adUnitId, CallName("Set", format) + "BackgroundColor",
               {{"r", Number(color.r)}, {"g", Number(color.g)}, {"b", Number(color.b)}, {"a", Number(color.a)}},
               [color](MaxView& view) { view.Background = color; });
}

void Applovin::SetViewCustomData(MaxViewFormat format, const std::string& adUnitId, const std::string& customData) {
    ChangeView(format, adUnitId, CallName("Set", format) + "CustomData", {{"customData", customData}},
               [customData](MaxView& view) { view.CustomData = customData; });
}

void Applovin::SetViewPlacement(MaxViewFormat format, const std::string& adUnitId, const std::string& placement) {
    // Stored info is not rewritten: the placement shows up in events from the next load answer on.
    ChangeView(format, adUnitId, CallName("Set", format) + "Placement", {{"placement", placement}},
               [placement](MaxView& view) { view.Placement = placement; });
}

void Applovin::ShowView(MaxViewFormat format, const std::string& adUnitId) {
    Record(CallName("Show", format), {{"adUnitId", adUnitId}});
    std::optional<MaxAdInfo> impression;
    {
        std::lock_guard lock(_mutex);
        ViewState& state = _views[{format, adUnitId}];
        // A view that is not created stays hidden, so a show made too early is not remembered.
        state.View.Visible = state.View.Created;
        // Settled under the same lock as the visibility, so a load answered on another thread
        // cannot pay the same impression.
        impression = DueImpression(state);
    }
    if (impression) ViewCallbacks(format).OnAdRevenuePaidEvent.Raise(adUnitId, *impression);
}

void Applovin::HideView(MaxViewFormat format, const std::string& adUnitId) {
    ChangeView(format, adUnitId, CallName("Hide", format), {}, [](MaxView& view) { view.Visible = false; });
}

void Applovin::DestroyView(MaxViewFormat format, const std::string& adUnitId) {
    Record(CallName("Destroy", format), {{"adUnitId", adUnitId}});
    std::lock_guard lock(_mutex);
    // The entry is kept, since Created takes the counters and local extras from it for the next
    // view.
    ViewState& state = _views[{format, adUnitId}];
    state.View.Created = false;
    state.View.Visible = false;
    state.View.Loaded = false;
    ++state.Generation;
}

MaxViewRect Applovin::ViewLayout(MaxViewFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _views.find({format, adUnitId});
    if (it == _views.end() || !it->second.View.Created) return {};
    const MaxView& view = it->second.View;
    // An MREC has a fixed size, so a width set on it is ignored.
    if (format == MaxViewFormat::Mrec) return {view.X, view.Y, 300, 250};
    // A banner without a set width is 320 wide and so 50 high; a width of 728 gives 90.
    const float width = view.Width.value_or(320);
    return {view.X, view.Y, width, AdaptiveBannerHeight(width)};
}

void Applovin::SetViewLocalExtraParameter(MaxViewFormat format, const std::string& adUnitId, const std::string& key,
                                          const nlohmann::json& value) {
    ChangeView(format, adUnitId, CallName("Set", format) + "LocalExtraParameter", {{"key", key}, {"value", value.dump()}},
               [key, value](MaxView& view) { view.LocalExtras[key] = value; });
}

float Applovin::ScreenDensity() const {
    std::lock_guard lock(_mutex);
    // 160 dpi is Android's density of 1, so 480 dpi gives 3. A density set through
    // SetScreenDensity takes the place of the screen's.
    return _density ? *_density : Engine::Screen::dpi / 160.0f;
}

float Applovin::AdaptiveBannerHeight(float width) { return width >= 728 ? 90.0f : 50.0f; }

// Returns a copy, which later calls do not change. A destroyed view is still returned, with
// Created false; nullopt means there is no entry.
std::optional<MaxView> Applovin::View(MaxViewFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _views.find({format, adUnitId});
    if (it == _views.end()) return std::nullopt;
    return it->second.View;
}

void Applovin::RefreshView(MaxViewFormat format, const std::string& adUnitId) {
    {
        std::lock_guard lock(_mutex);
        auto it = _views.find({format, adUnitId});
        // LoadView would record the call and add an entry even for an unknown view, so such views
        // are turned away first.
        if (it == _views.end() || !it->second.View.Created) return;
    }
    LoadView(format, adUnitId);
}

MaxAdInfo Applovin::ViewInfoOf(MaxViewFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _views.find({format, adUnitId});
    // Loaded is the test, as an entry can exist from settings alone and then has no ad
    // information.
    if (it != _views.end() && it->second.View.Loaded) return it->second.View.Info;
    MaxAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = FormatName(format);
    return info;
}

void Applovin::ClickView(MaxViewFormat format, const std::string& adUnitId) {
    ViewCallbacks(format).OnAdClickedEvent.Raise(adUnitId, ViewInfoOf(format, adUnitId));
}

void Applovin::ExpandView(MaxViewFormat format, const std::string& adUnitId) {
    ViewCallbacks(format).OnAdExpandedEvent.Raise(adUnitId, ViewInfoOf(format, adUnitId));
}

void Applovin::CollapseView(MaxViewFormat format, const std::string& adUnitId) {
    ViewCallbacks(format).OnAdCollapsedEvent.Raise(adUnitId, ViewInfoOf(format, adUnitId));
}

void Applovin::PayViewRevenue(MaxViewFormat format, const std::string& adUnitId, double revenue) {
    // Stands apart from DueImpression: neither the paid mark nor Impressions changes, so it can be
    // raised repeatedly.
    ViewCallbacks(format).OnAdRevenuePaidEvent.Raise(adUnitId, Paid(ViewInfoOf(format, adUnitId), revenue));
}

void Applovin::SetScreenDensity(std::optional<float> density) {
    std::lock_guard lock(_mutex);
    _density = density;
}

// nullopt means SetHasUserConsent has not been called since the last reset, which differs from a
// refusal.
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

// Raises the event alone; Display has already cleared Ready by the time a show's hide comes here.
void Applovin::HideAd(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdHiddenEvent.Raise(adUnitId, InfoOf(format, adUnitId));
}

void Applovin::ClickAd(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdClickedEvent.Raise(adUnitId, InfoOf(format, adUnitId));
}

void Applovin::PayRevenue(MaxAdFormat format, const std::string& adUnitId, double revenue) {
    Callbacks(format).OnAdRevenuePaidEvent.Raise(adUnitId, Paid(InfoOf(format, adUnitId), revenue));
}

void Applovin::FailDisplay(MaxAdFormat format, const std::string& adUnitId, int32_t code) {
    Callbacks(format).OnAdDisplayFailedEvent.Raise(adUnitId, MaxErrorInfo{code, "Display failed"},
                                                   InfoOf(format, adUnitId));
}

// Puts the client back to its unstarted state. With _views cleared, a view's load answer that
// still arrived would find no entry.
void Applovin::OnReset() {
    {
        std::lock_guard lock(_mutex);
        _initialized = false;
        _configuration = {};
        _consent.reset();
        _userId.reset();
        _sdkKey.reset();
        _units.clear();
        _views.clear();
        _density.reset();
    }
    // Subscriptions go as well, so users must subscribe again after a reset. The events are listed
    // by hand: a new one in either callback struct needs its own Clear here.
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
    for (MaxViewCallbacks* callbacks : {&_banner, &_mrec}) {
        callbacks->OnAdLoadedEvent.Clear();
        callbacks->OnAdLoadFailedEvent.Clear();
        callbacks->OnAdClickedEvent.Clear();
        callbacks->OnAdRevenuePaidEvent.Clear();
        callbacks->OnAdExpandedEvent.Clear();
        callbacks->OnAdCollapsedEvent.Clear();
    }
}

void RegisterApplovinStandIn() { Applovin::Instance(); }

}  // namespace Platform::Sdk
