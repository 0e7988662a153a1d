#pragma once
// What the interstitial and app-open facades share: the facade pattern of the rewarded video
// (read-through state, guards, event handling, load retry) and a show cap, a next-show time
// kept in the store "Zelvar" so that it outlives a restart. The two differ only in the data of
// their profile. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "publisher/ads/AdFacade.h"
#include "publisher/ads/AdRevenueProfile.h"
#include "publisher/ads/IAdCapHandler.h"
#include "publisher/ads/ZelvarConfig.h"

namespace OrvendellGames::ZelvarModule {

// One capped format's texts, store key and settings.
struct CapProfile {
    const char* FormatName;       // the guards' format word
    const char* RetryName;        // the retry log line's class name
    const char* NextShowTimeKey;  // the store key, also the start of its log line
    const char* CappedMessage;    // a show refused while capped, with the seconds left
    bool CappedIsError;           // else a warning
    const char* ReloadMessage;    // the load after a close
    bool RefusesWhileCapped;      // else a show while capped goes ahead
    bool HandsOverBanner;         // hides a showing banner while up and shows it again after
    int32_t ZelvarConfig::*FirstShowCap;
    int32_t ZelvarConfig::*ShowCap;
    bool ZelvarConfig::*AutoLoadAfterClose;
    AdRevenueProfile Revenue;
};

class CappedAdFacade : public AdFacade<IAdFullScreen>, public IAdCapHandler {
public:
    // Absent in the store: now, so an absent cap never holds a show back.
    Engine::DateTime NextShowTime() const override;
    // Written to the store's memory copy; the module saves it at the next global save.
    void NextShowTime(Engine::DateTime value) override;
    double Cooldown() const override;
    bool IsCapped() const override { return Cooldown() > 0; }

    // Once, by the module: subscribes to the service ad and applies the first-session cap.
    void Initialize() override;
    void Show(const std::optional<std::string>& adTag) override { Request(adTag); }
    // Show, answering false when a guard declined with only its log line, so no event will come.
    bool Request(const std::optional<std::string>& adTag);

protected:
    explicit CappedAdFacade(const CapProfile& profile)
        : AdFacade(profile.FormatName, profile.RetryName, profile.Revenue, true), _profile(profile) {}

private:
    friend class AdEventForwarding;

    void LogNextShowTime() const;
    void HandleShown(AdDTO::Ptr record);
    void HandleFailedToShow();
    void HandleClosed(bool);
    bool AutoLoadAfterClose() const;

    const CapProfile& _profile;
    bool _willHideBannerOnShown = false;
};

}  // namespace OrvendellGames::ZelvarModule
