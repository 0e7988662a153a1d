/*
 * Drives one banner view of the mediation client, from creation to removal. New hands out the
 * shared unit and Initialize subscribes it to the client's callbacks. Load then creates the view,
 * directly or after a header bid, and keeps the screen width. The load callback records the
 * network and revenue, and the network name and width together decide the size whenever the banner
 * is shown or refreshed on screen.
 */
#include "publisher/ads-applovin/UnitBannerAd.h"

#include <utility>

#include "engine/core/Log.h"
#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/BannerLayout.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Platform::Sdk::MaxViewFormat;
using Tinkwell::Utilities::MainThreadDispatcher;

constexpr const char* kTag = "[UNITBANNERAD] ";

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }
ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }

}  // namespace

// The map is created on first use. The second static registers the reset hook exactly once, the
// comma expression merely giving it a value. A reset drops the registry's references, so New then
// makes fresh units while existing holders keep their old ones.
std::map<std::string, std::shared_ptr<UnitBannerAd>>& UnitBannerAd::Registry() {
    static std::map<std::string, std::shared_ptr<UnitBannerAd>> ads;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { ads.clear(); }), true);
    (void)registered;
    return ads;
}

std::shared_ptr<UnitBannerAd> UnitBannerAd::New(const std::string& bannerAdUnitId) {
    const std::string id = ApplovinMediationServiceConfig::Trim(bannerAdUnitId);
    auto& ads = Registry();
    auto it = ads.find(id);
    if (it != ads.end()) return it->second;
    // The constructor is private, so make_shared cannot reach it and the unit is built with new.
    std::shared_ptr<UnitBannerAd> unit(new UnitBannerAd(id));
    ads.emplace(id, unit);
    return unit;
}

UnitBannerAd::UnitBannerAd(std::string bannerAdUnitId)
    : BannerUnitId(std::move(bannerAdUnitId)), ExtraParameters(AdRecords::DeviceParameters()) {}

void UnitBannerAd::Say(const std::string& text) const { Service().Logger().Info(kTag + text); }

void UnitBannerAd::Initialize() {
    Say("Attempt to initialize banner: " + BannerUnitId);
    if (_initialized) return;
    // Called before the flag is set: if it throws, the unit is still uninitialized and can be
    // started later.
    Owner();
    _initialized = true;
    Say("Initializing banner: " + BannerUnitId);
    // Only this unit's callbacks: the id never changes, so it is safe to read on any thread.
    const std::string unit = BannerUnitId;
    // The filter owns its copy of the id, so it never touches this object.
    Subscribe(MaxViewFormat::Banner, [unit](const std::string& adUnitId) { return adUnitId == unit; });
}

void UnitBannerAd::Load() {
    if (!MayLoad()) return;
    if (BannerUnitId.empty()) {
        Say("Banner ID is invalid (" + BannerUnitId + ")");
        return;
    }
    StartRecords(BannerUnitId, kFormat);
    MarkLoading();
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    // Only the unit that is the configured default goes through the header bid, and only with both
    // Amazon switches on; any other loads directly.
    if (config.AmazonAdapterEnabled && config.AmazonBannerEnabled && BannerUnitId == config.BannerID())
        LoadAmazonBanner();
    else
        LoadBannerInternal();
}

void UnitBannerAd::LoadAmazonBanner() {
    // The id is the one configured now, on the main thread, whenever the bid answers.
    std::weak_ptr<ViewAd> weak = weak_from_this();
    // The bid may answer on another thread, so the load is queued for the main thread. The weak
    // pointer is locked only there, and a unit released in the meantime is skipped.
    _amazonRequest = BannerLayout::RequestBid(_amazonRequest, Service().ServiceConfig().BannerID(), [weak] {
        MainThreadDispatcher::Enqueue([weak] {
            if (auto self = weak.lock()) static_cast<UnitBannerAd&>(*self).LoadBannerInternal();
        });
    });
}

// ExtraParameters is read at this moment, so later changes to it reach the client only with the
// next creation of the view.
void UnitBannerAd::LoadBannerInternal() {
    Say("Will create and load banner: " + BannerUnitId);
    _dpScreenWidth = BannerLayout::CreateView(BannerUnitId, AdRecords::CustomData(ExtraParameters));
    Say("Created banner, loading: " + BannerUnitId);
}

void UnitBannerAd::Show(const std::optional<std::string>& adTag) {
    Say("Attempt to show banner: " + BannerUnitId);
    // Set before the view appears. Without a tag, or with an empty one, no call is made and the
    // client's present placement is left alone.
    if (adTag && !adTag->empty()) Client().SetViewPlacement(MaxViewFormat::Banner, BannerUnitId, *adTag);
    AdjustBannerSizeForNetwork();
    MarkShown();
}

// The view is hidden while its width changes and shown again afterwards, so this also puts the
// banner on screen; Show relies on that.
void UnitBannerAd::AdjustBannerSizeForNetwork() {
    Say("showed banner network name : " + _networkName);
    Client().HideView(MaxViewFormat::Banner, BannerUnitId);
    const float width = BannerLayout::NetworkWidth(_networkName, _dpScreenWidth, AdmobWidthRule::Scaled);
    Client().SetViewWidth(MaxViewFormat::Banner, BannerUnitId, width);
    Client().ShowView(MaxViewFormat::Banner, BannerUnitId);
    BannerLayout::LogLayoutAfter(0.1, BannerUnitId, kTag);
}

void UnitBannerAd::Hide() {
    Say("Hide banner: " + BannerUnitId);
    Client().HideView(MaxViewFormat::Banner, BannerUnitId);
    MarkHidden();
}

void UnitBannerAd::Destroy() {
    Say("Destroy banner: " + BannerUnitId);
    Client().DestroyView(MaxViewFormat::Banner, BannerUnitId);
    MarkDestroyed();
}

// The initialized flag stays set, which is why a later Initialize returns early and does not
// subscribe again.
void UnitBannerAd::Dispose() {
    Hide();
    Destroy();
    Unsubscribe();
}

void UnitBannerAd::OnViewLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    // Stored before the resize, which reads it. A banner already on screen may now be filled by
    // another network that needs a different width.
    _networkName = info.NetworkName;
    if (IsShowing()) AdjustBannerSizeForNetwork();
    Say("OnBannerAdLoaded: " + adUnitId);
    Service().Logger().Info(info.ToString());
    // Set before TakeLoaded, so whatever that call triggers already reads the new revenue.
    _revenue = info.Revenue;
    TakeLoaded(info);
}

// The network name and revenue of the last successful load are kept.
void UnitBannerAd::OnViewLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    Say("OnBannerAdLoadFailed: " + adUnitId);
    Service().Logger().Info(error.ToString());
    TakeLoadFailed(error);
}

void UnitBannerAd::OnViewClicked(const std::string& adUnitId) {
    Say("OnBannerAdClicked: " + adUnitId);
    Clicked.Raise();
}

// The paid amount goes to the records only; Revenue() stays the estimate from the last load, which
// the rotation compares.
void UnitBannerAd::OnViewRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    Say("OnBannerAdRevenuePaid: " + adUnitId);
    TakeRevenue(info, true);
}

// Expanding and collapsing are only logged: they raise no event and change no state.
void UnitBannerAd::OnViewExpanded(const std::string& adUnitId) {
    Engine::Log::Info(std::string(kTag) + "OnBannerAdExpanded: " + adUnitId);
}

void UnitBannerAd::OnViewCollapsed(const std::string& adUnitId) { Say("OnBannerAdCollapsed: " + adUnitId); }

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
