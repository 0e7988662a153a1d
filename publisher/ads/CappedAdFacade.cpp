/*
 * Runs a full-screen ad under a time cap that lives in the store, not in a field. Request checks
 * the guards and, for some profiles, the cap before it calls the service's ad. HandleShown,
 * HandleFailedToShow and HandleClosed then deal with the outcome: they move the banner out of the
 * way and back, set the next show time and load the next ad.
 */
#include "publisher/ads/CappedAdFacade.h"

#include "engine/text/DateFormat.h"
#include "publisher/ads/AdEventForwarding.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/ads/ZelvarUtility.h"
#include "publisher/framework/DateTimeUtility.h"

namespace OrvendellGames::ZelvarModule {
namespace {

using Tinkwell::Utilities::DateTimeUtility;

Utilities::ILog& Log() { return Zelvar::Instance().Logger(); }

}  // namespace

Engine::DateTime CappedAdFacade::NextShowTime() const {
    return Zelvar::Store().Get<Engine::DateTime>(_profile.NextShowTimeKey, DateTimeUtility::UtcNow());
}

void CappedAdFacade::NextShowTime(Engine::DateTime value) {
    Zelvar::Store().Set<Engine::DateTime>(_profile.NextShowTimeKey, value);
}

// Negative once the time has passed: with a next show at 12:00:30 it gives 20 at 12:00:10 and -10
// at 12:00:40, so callers test for more than 0.
double CappedAdFacade::Cooldown() const { return (NextShowTime() - DateTimeUtility::UtcNow()).TotalSeconds(); }

void CappedAdFacade::LogNextShowTime() const {
    Log().Debug(std::string(_profile.NextShowTimeKey) + " is " + Engine::DateFormat::Format(NextShowTime(), "G"));
}

bool CappedAdFacade::AutoLoadAfterClose() const {
    auto config = Zelvar::Config();
    // The .* binds more loosely than the dot, so this reads the configuration through the pointer
    // held in the profile.
    return config && (*config).*_profile.AutoLoadAfterClose;
}

void CappedAdFacade::Initialize() {
    if (!Guard()) return;
    AdEventForwarding::FullScreen(*Ad(), WeakOf(*this));
    auto config = Zelvar::Config();
    // In a first session this overwrites any stored time: a FirstShowCap of 60 puts the first show
    // a minute away.
    if (config && Zelvar::FirstSession())
        NextShowTime(DateTimeUtility::UtcNow().AddSeconds((*config).*_profile.FirstShowCap));
    LogNextShowTime();
}

bool CappedAdFacade::Request(const std::optional<std::string>& adTag) {
    if (!Guard()) return false;
    if (IsShowing()) {
        Refuse(" is already showing");
        return false;
    }
    if (_profile.RefusesWhileCapped && Cooldown() > 0) {
        // The refusal is played as a failed show, which raises FailedToShow and Capped; hence
        // true, as events have been raised.
        HandleFailedToShow();
        return true;
    }
    Ad()->Show(adTag);
    return true;
}

void CappedAdFacade::HandleShown(AdDTO::Ptr record) {
    Shown.Raise(record);
    if (_profile.HandsOverBanner) {
        BannerAd& banner = Zelvar::Banner();
        // Remembered so that HandleClosed brings back only a banner that was up before; each show
        // handled here sets it afresh.
        _willHideBannerOnShown = banner.IsShowing();
        if (_willHideBannerOnShown) banner.Hide();
    }
    ZelvarUtility::SendAdAction(AdAction::Shown, record);
}

void CappedAdFacade::HandleFailedToShow() {
    FailedToShow.Raise();
    const double cooldown = Cooldown();
    // No reload while capped, even with auto load on.
    if (cooldown > 0) {
        if (_profile.CappedIsError)
            Log().ErrorFormat(_profile.CappedMessage, cooldown);
        else
            Log().WarnFormat(_profile.CappedMessage, cooldown);
        Capped.Raise();
    } else if (AutoLoadAfterClose()) {
        Load();
    }
}

// Raised with true whatever flag the service passes.
void CappedAdFacade::HandleClosed(bool) {
    // Read once, so that the cap and the reload below agree even if a Closed listener changes the
    // setting. True also means a configuration was there, which the next lines rely on.
    const bool autoLoad = AutoLoadAfterClose();
    if (autoLoad) {
        auto config = Zelvar::Config();
        NextShowTime(DateTimeUtility::UtcNow().AddSeconds((*config).*_profile.ShowCap));
        LogNextShowTime();
    }
    if (_profile.HandsOverBanner && _willHideBannerOnShown) Zelvar::Banner().Show(std::nullopt);
    Closed.Raise(true);
    ZelvarUtility::SendAdAction(AdAction::Watched, Data());
    if (autoLoad) {
        Log().Debug(_profile.ReloadMessage);
        Load();
    }
}

}  // namespace OrvendellGames::ZelvarModule
