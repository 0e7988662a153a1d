/*
 * Runs one banner from load to show by way of the ad client. Load starts a record and then creates
 * the view, either directly or after a header bid has been answered; the client's callbacks come
 * back through the OnView methods, which act only on the current record's unit. Showing takes two
 * steps: the view is hidden and resized for the network that filled it, then shown by a delayed
 * routine. `_visibilityChanges` ties that routine to the show that started it, so any later show,
 * hide or destroy cancels it.
 */
#include "publisher/ads-applovin/BannerAd.h"

#include <utility>

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads-applovin/BannerLayout.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Platform::Sdk::MaxViewFormat;
using Tinkwell::Utilities::MainThreadDispatcher;

constexpr const char* kTag = "[BANNERAD] ";

Platform::Sdk::Applovin& Client() { return Platform::Sdk::Applovin::Instance(); }
ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }
Utilities::ILog& Log() { return Service().Logger(); }

}  // namespace

BannerAd::BannerAd() : ExtraParameters(AdRecords::DeviceParameters()) {}

std::string BannerAd::UnitId() { return Service().ServiceConfig().BannerID(); }

bool BannerAd::Enabled() const { return !UnitId().empty(); }

void BannerAd::Initialize() {
    Log().Info(std::string(kTag) + "Attempt to initialize banner");
    // A repeated call ends here, so the callbacks are subscribed only once.
    if (_initialized) return;
    Owner();
    _initialized = true;
    Log().Info(std::string(kTag) + "Initializing banner");
    // The record is the main thread's, so every callback is queued and matched there.
    Subscribe(MaxViewFormat::Banner, nullptr);
}

void BannerAd::Load() {
    if (!MayLoad()) return;
    const std::string unit = UnitId();
    if (unit.empty()) {
        Log().Error("Banner ID is invalid");
        return;
    }
    // The record has to exist before the view does, because Ours drops callbacks whose unit is not
    // the current record's.
    StartRecords(unit, kFormat);
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    if (config.AmazonAdapterEnabled && config.AmazonBannerEnabled)
        LoadAmazonBanner(unit);
    else
        CreateView(unit);
    // Set even while a bid is still pending, so the wait for the bid counts as part of the load.
    MarkLoading();
}

void BannerAd::LoadAmazonBanner(const std::string& adUnitId) {
    // The view is created on the main thread, not on the header-bidding client's.
    std::weak_ptr<ViewAd> weak = weak_from_this();
    // Passing the old request in lets RequestBid stop it, and storing the new one makes that
    // possible next time. The callback holds only a weak pointer, so a pending bid does not keep
    // the banner alive.
    _amazonRequest = BannerLayout::RequestBid(_amazonRequest, adUnitId, [weak, adUnitId] {
        MainThreadDispatcher::Enqueue([weak, adUnitId] {
            if (auto self = weak.lock()) static_cast<BannerAd&>(*self).CreateView(adUnitId);
        });
    });
}

void BannerAd::CreateView(const std::string& adUnitId) {
    // Keeps the width in points for later resizes. The extra parameters are turned into custom
    // data at this moment, so additions must be made before it.
    _dpScreenWidth = BannerLayout::CreateView(adUnitId, AdRecords::CustomData(ExtraParameters));
}

void BannerAd::Show(const std::optional<std::string>& adTag) {
    // Without a tag, or with an empty one, the placement set earlier stays in force.
    if (adTag && !adTag->empty()) Client().SetViewPlacement(MaxViewFormat::Banner, UnitId(), *adTag);
    // Must come before the resize, which hands the current count to ShowLater.
    ++_visibilityChanges;
    AdjustBannerSizeForNetwork();
    MarkShown();
}

// Hides through the client rather than through Hide, so neither the count nor the shown mark
// changes and the delayed show stays valid.
void BannerAd::AdjustBannerSizeForNetwork() {
    Log().Info(std::string(kTag) + "showed banner network name : " + _networkName);
    const std::string unit = UnitId();
    Client().HideView(MaxViewFormat::Banner, unit);
    const float width = BannerLayout::NetworkWidth(_networkName, _dpScreenWidth, AdmobWidthRule::Fixed);
    Client().SetViewWidth(MaxViewFormat::Banner, unit, width);
    Tinkwell::Routines::Extensions::Start(ShowLater(weak_from_this(), _visibilityChanges, unit));
}

// The arguments are taken by value because the coroutine outlives the call that starts it.
// Example: a show raises the count from 0 to 1, a hide within 0.1 s makes it 2, and the routine
// finds 1 != 2 and ends.
Engine::Routine BannerAd::ShowLater(std::weak_ptr<ViewAd> weak, uint64_t show, std::string adUnitId) {
    co_await Engine::WaitForSecondsRealtime(0.1);
    {
        // The strong pointer lives only in this block, so the second wait does not hold on to a
        // banner its owner has released.
        auto self = std::static_pointer_cast<BannerAd>(weak.lock());
        // A hide, a destroy or a later show since: this show is no longer wanted.
        if (!self || !self->IsShowing() || self->_visibilityChanges != show) co_return;
        Client().ShowView(MaxViewFormat::Banner, adUnitId);
    }
    co_await Engine::WaitForSecondsRealtime(0.1);
    Log().Debug(BannerLayout::LayoutText(kTag, Client().ViewLayout(MaxViewFormat::Banner, adUnitId)));
}

void BannerAd::Hide() {
    Client().HideView(MaxViewFormat::Banner, UnitId());
    ++_visibilityChanges;
    MarkHidden();
}

void BannerAd::Destroy() {
    Client().DestroyView(MaxViewFormat::Banner, UnitId());
    ++_visibilityChanges;
    MarkDestroyed();
}

void BannerAd::Dispose() {
    Hide();
    Destroy();
    Unsubscribe();
}

void BannerAd::OnViewLoaded(const std::string& adUnitId, const MaxAdInfo& info) {
    if (!Ours(adUnitId)) return;
    // Stored before the resize below, which picks the width by this name.
    _networkName = info.NetworkName;
    if (IsShowing()) AdjustBannerSizeForNetwork();
    Log().Debug("OnBannerAdLoaded: " + adUnitId);
    Log().Debug(info.ToString());
    TakeLoaded(info);
}

void BannerAd::OnViewLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error) {
    if (!Ours(adUnitId)) return;
    Log().Error("OnBannerAdLoadFailed: " + adUnitId);
    Log().Error(error.ToString());
    TakeLoadFailed(error);
}

void BannerAd::OnViewClicked(const std::string& adUnitId) {
    if (!Ours(adUnitId)) return;
    Log().Debug("OnBannerAdClicked: " + adUnitId);
    Clicked.Raise();
}

void BannerAd::OnViewRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info) {
    if (!Ours(adUnitId)) return;
    Log().Debug("OnBannerAdRevenuePaid: " + adUnitId);
    TakeRevenue(info, true);
}

void BannerAd::OnViewExpanded(const std::string& adUnitId) {
    if (Ours(adUnitId)) Log().Debug("OnBannerAdExpanded: " + adUnitId);
}

void BannerAd::OnViewCollapsed(const std::string& adUnitId) {
    if (Ours(adUnitId)) Log().Debug("OnBannerAdCollapsed: " + adUnitId);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
