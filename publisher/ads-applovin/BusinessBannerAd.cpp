/*
 * Takes a banner through up to two stages. Load sends the first request to the fast unit and
 * blocks the other formats; OnContinueAfterFastBanner, reached from that unit's Shown event or
 * from the time-out, unblocks them and moves serving to the rotation or the default unit. _current
 * is the banner that status and show calls act on, and the event relays are moved along with it.
 * Callbacks come back through weak pointers, so a shared_ptr must own the object before Initialize
 * or Load. Destroy and Dispose first cancel whatever is still pending.
 */
#include "publisher/ads-applovin/BusinessBannerAd.h"

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

using Tinkwell::Managers::TimeoutManager;

// The stop calls pass the same context, object and key as the start call, so they must keep
// sharing this constant.
constexpr const char* kTimeoutKey = "OnFastBannerTimeout";

ApplovinMediationService& Service() { return ApplovinMediationService::Instance(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Missing module settings count as false, so a loaded banner is then not shown by itself.
bool AutoShowBannerAfterLoad() {
    auto config = Zelvar::Config();
    return config && config->AutoShowBannerAfterLoad;
}

}  // namespace

// No events are hooked up here: weak_from_this() is empty until a shared_ptr owns the object, so
// registration waits for Initialize.
BusinessBannerAd::BusinessBannerAd() {
    const ApplovinMediationServiceConfig& config = Service().ServiceConfig();
    _defaultBanner = UnitBannerAd::New(config.BannerID());
    _fastBanner = UnitBannerAd::New(ApplovinMediationServiceConfig::Trim(config.androidFastBannerAdUnitId));
    // The rotation receives the same two unit objects, fast first, that the direct paths use.
    _multiBanner = std::make_shared<MultipleBannerAd>(config.BannerAdUnitIds(),
                                                      std::vector<std::shared_ptr<UnitBannerAd>>{_fastBanner, _defaultBanner});
    if (config.UseFastBanner()) {
        _current = _fastBanner;
        Say("Set FAST BANNER as current banner");
    } else {
        _current = _defaultBanner;
        Say("Set DEFAULT BANNER as current banner");
    }
}

std::shared_ptr<BusinessBannerAd> BusinessBannerAd::Create() { return std::shared_ptr<BusinessBannerAd>(new BusinessBannerAd()); }

BusinessBannerAd::~BusinessBannerAd() {
    // The registration names this object by its raw address, so it is withdrawn before that
    // address goes stale.
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(FastBannerTimeoutContext, this, kTimeoutKey);
}

void BusinessBannerAd::Say(const std::string& text) const { Service().Logger().Debug("[BANNERBUSINESS] " + text); }

// Log text by pointer comparison: while the fast unit serves it reads "(fast: True, multi: False,
// default: False)".
std::string BusinessBannerAd::Which() const {
    return std::string("(fast: ") + TrueFalse(_current == _fastBanner) +
           ", multi: " + TrueFalse(_current == _multiBanner) + ", default: " + TrueFalse(_current == _defaultBanner) +
           ")";
}

// The order matters if the fast and default banners are one object: _fastRelay is then used for
// both registering and clearing. Whatever is neither fast nor multi falls to _defaultRelay.
AdRelay& BusinessBannerAd::RelayOf(const std::shared_ptr<IAdPartialScreen>& ad) {
    if (ad == _fastBanner) return _fastRelay;
    if (ad == _multiBanner) return _multiRelay;
    return _defaultRelay;
}

void BusinessBannerAd::RegisterEvents(const std::shared_ptr<IAdPartialScreen>& ad) {
    if (!ad) return;
    RelayOf(ad).RelayPartialScreen(ad, std::weak_ptr<BusinessBannerAd>(weak_from_this()));
}

void BusinessBannerAd::UnregisterEvents(const std::shared_ptr<IAdPartialScreen>& ad) {
    if (ad) RelayOf(ad).Clear();
}

// Sets up the current banner alone; the one that takes over later is initialized in
// OnContinueAfterFastBanner.
void BusinessBannerAd::Initialize() {
    Say("Initialize all banners");
    if (!_current) return;
    _current->Initialize();
    RegisterEvents(_current);
    Say("Registered events to current banner");
}

void BusinessBannerAd::HoldOthers(bool hold) {
    auto& service = Service();
    for (const std::shared_ptr<IAd>& ad :
         {std::shared_ptr<IAd>(service.Interstitial()), std::shared_ptr<IAd>(service.RewardedVideo()),
          std::shared_ptr<IAd>(service.AppOpen()), std::shared_ptr<IAd>(service.Mrec())}) {
        // The cast gives null for a format the service lacks as well as for one that cannot be
        // blocked; both are skipped.
        auto held = std::dynamic_pointer_cast<IApplovinAd>(ad);
        if (!held) continue;
        if (hold)
            held->BlockLoad();
        else
            held->UnblockLoad();
    }
}

void BusinessBannerAd::Load() {
    // A request made while blocked ends here and is carried out by UnblockLoad.
    if (_hold.HoldBack()) return;
    if (!_current || _current->IsLoading() || _current->IsLoaded()) return;
    if (_current != _fastBanner) {
        Say("Load request made! Current banner is not fast banner");
        _current->Load();
        return;
    }
    // The fast path runs once: a retried fast load (after a failure) only loads again, so the
    // continuation stays subscribed once and the rotation starts once.
    if (_fastPathTaken) {
        Say("Load request made! Current banner is fast banner");
        _fastBanner->Load();
        return;
    }
    _fastPathTaken = true;
    Say("Load request made! Current banner is fast banner. Blocking loading of other ad types");
    std::weak_ptr<BusinessBannerAd> weak = weak_from_this();
    // Subscribed before the load starts, so that no Shown event can fall in between.
    _fastShown.On(_fastBanner, &IAd::Shown, [weak](AdDTO::Ptr) {
        if (auto self = weak.lock()) self->OnContinueAfterFastBanner();
    });
    _fastBanner->Load();
    HoldOthers(true);
    _holdingOthers = true;
    const float timeout = Service().ServiceConfig().FastBannerTimeout();
    // With a time-out of zero, a negative one or NaN no timer is started; the hold then ends with
    // Shown, Destroy or Dispose.
    if (!(timeout > 0)) return;
    auto manager = TimeoutManager::Instance();
    if (!manager) return;
    manager->CreateContext(FastBannerTimeoutContext, timeout);
    manager->StartListeningForTimeout(FastBannerTimeoutContext, this, kTimeoutKey, [weak] {
        if (auto self = weak.lock()) self->OnFastBannerTimeout();
    });
}

void BusinessBannerAd::OnFastBannerTimeout() {
    Say("Fast banner timeout! Continue normally");
    OnContinueAfterFastBanner();
}

// The triggers go first, so nothing can start the continuation afterwards. _holdingOthers limits
// the release to a hold that is still in force.
void BusinessBannerAd::EndFastBannerHold() {
    _fastShown.Clear();
    _multiLoaded.Clear();
    _defaultLoaded.Clear();
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(FastBannerTimeoutContext, this, kTimeoutKey);
    if (!_holdingOthers) return;
    _holdingOthers = false;
    HoldOthers(false);
}

// Shown and the time-out compete. Whichever comes first cancels the other here, so the switch is
// made once.
void BusinessBannerAd::OnContinueAfterFastBanner() {
    _fastShown.Clear();
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(FastBannerTimeoutContext, this, kTimeoutKey);
    // Cleared so that a later EndFastBannerHold does not unblock the other formats a second time.
    _holdingOthers = false;
    HoldOthers(false);
    Say("Fast banner loaded or timed out, unblocking other ad types");
    std::weak_ptr<BusinessBannerAd> weak = weak_from_this();
    if (Service().ServiceConfig().UseBannerRevenueOptimization()) {
        // Must run while _current is still the old banner, since the relay to clear is picked from
        // it.
        UnregisterEvents(_current);
        Say("Unregister current banner " + Which());
        _current = _multiBanner;
        Say("Switch to mutli banner");
        RegisterEvents(_multiBanner);
        Say("Register multi banner");
        _multiBanner->Initialize();
        Say("Initialize multi banner");
        // A rotation that is already loaded can be shown at once; otherwise showing waits for its
        // Loaded event.
        if (_multiBanner->IsLoaded() && AutoShowBannerAfterLoad()) {
            _multiBanner->Show(_adTag);
        } else {
            _adObjectBeforeMultiBannerIsSetAsCurrent = _fastBanner;
            _multiLoaded.On(_multiBanner, &IAd::Loaded, [weak] {
                if (auto self = weak.lock()) self->MultiBannerOnLoadedAfterFastBanner();
            });
        }
        _multiBanner->Load();
        Say("Multi banner load request.");
        return;
    }
    // When one object fills both roles there is nothing to switch to.
    if (_fastBanner == _defaultBanner) return;
    // _current stays the fast banner until the default one has loaded, so in the meantime the
    // events of both are forwarded.
    RegisterEvents(_defaultBanner);
    Say("Register default banner");
    _defaultBanner->Initialize();
    Say("Initialize default banner");
    _defaultLoaded.On(_defaultBanner, &IAd::Loaded, [weak] {
        if (auto self = weak.lock()) self->DefaultBannerOnLoadedAfterFastBanner();
    });
    _defaultBanner->Load();
    Say("Default banner load request.");
}

void BusinessBannerAd::MultiBannerOnLoadedAfterFastBanner() {
    _multiLoaded.Clear();
    // The rotation is shown if the fast banner is on screen at this moment or if automatic showing
    // is on. With neither, it stays loaded until Show is called.
    const bool beforeShowing = _adObjectBeforeMultiBannerIsSetAsCurrent && _adObjectBeforeMultiBannerIsSetAsCurrent->IsShowing();
    if (!beforeShowing && !AutoShowBannerAfterLoad()) return;
    _current->Show(_adTag);
    Say("Show current banner " + Which());
    _adObjectBeforeMultiBannerIsSetAsCurrent = nullptr;
}

void BusinessBannerAd::DefaultBannerOnLoadedAfterFastBanner() {
    _defaultLoaded.Clear();
    Say("Unregister current banner " + Which());
    UnregisterEvents(_current);
    // Read before Hide, because it decides below whether the default banner has to appear in its
    // place.
    const bool showing = _current->IsShowing();
    if (showing) _current->Hide();
    // _current is held as IAdPartialScreen; the cast gives access to the unit's Dispose.
    if (auto unit = std::dynamic_pointer_cast<UnitBannerAd>(_current)) {
        Say("Dispose current banner " + Which());
        unit->Dispose();
    }
    _current = _defaultBanner;
    Say("Switch to default banner");
    if (!showing) return;
    _defaultBanner->Show(std::nullopt);
    Say("Show current banner " + Which());
}

void BusinessBannerAd::Show(const std::optional<std::string>& adTag) {
    Say("Request to show current banner with tag " + adTag.value_or(""));
    // Kept for the rotation, which may be shown later without a new call from outside.
    _adTag = adTag;
    if (_current) _current->Show(adTag);
}

void BusinessBannerAd::Hide() {
    Say("Request to hide current banner");
    if (_current) _current->Hide();
}

// Both end what the fast banner left pending: a banner the ads module destroyed never comes back.
void BusinessBannerAd::Destroy() {
    // Comes first so that no time-out or Loaded event brings in another banner during teardown.
    // The relays are cleared last, so events raised by the Destroy calls are still forwarded.
    EndFastBannerHold();
    _fastBanner->Destroy();
    _defaultBanner->Destroy();
    _multiBanner->Destroy();
    UnregisterEvents(_fastBanner);
    UnregisterEvents(_multiBanner);
    UnregisterEvents(_defaultBanner);
}

void BusinessBannerAd::Dispose() {
    EndFastBannerHold();
    _fastBanner->Dispose();
    _defaultBanner->Dispose();
    _multiBanner->Dispose();
    UnregisterEvents(_fastBanner);
    UnregisterEvents(_multiBanner);
    UnregisterEvents(_defaultBanner);
}

void BusinessBannerAd::BlockLoad() {
    _hold.Block();
    Say("Loading is blocked! Any load request will be carried out when unblocked");
}

void BusinessBannerAd::UnblockLoad() {
    // The hold is released before Load is called, otherwise Load would hold the request back
    // again.
    const bool pending = _hold.Release();
    Say("Loading is no longer blocked!");
    if (!pending) return;
    Say("Load was requested while blocked, load now...");
    Load();
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
