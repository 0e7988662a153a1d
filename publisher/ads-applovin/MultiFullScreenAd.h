#pragma once
// One full-screen format served from several units of the mediation client (the fast unit, then
// the default one): at start only the first unit loads; once it has loaded, failed, or its time-out
// has passed, every unit loads. A show goes to the unit with the best score: its last estimated
// revenue, less the seconds it has been current once it has been current past the force-switch
// interval, so another unit gets its turn. The units' events are re-raised as this object's.
// A repeated id makes one unit. Made by make_shared; main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "publisher/ads-applovin/AdRelay.h"
#include "publisher/ads-applovin/ApplovinMediationServiceConfig.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads-applovin/UnitFullScreenAd.h"
#include "publisher/ads/IAd.h"
#include "publisher/ads/ZelvarConfig.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// What tells the two formats apart: texts, settings and two rules.
struct MultiFormat {
    using Config = ApplovinMediationServiceConfig;
    const char* Tag;             // "[MULTIINTERAD] "
    const char* InitializeLine;  // after the tag
    const char* Noun;            // "Interstitial": "Current Interstitial ad unit is {0}, ecpm: {1}"
    const char* SwitchedNoun;    // "interstitial": "Current interstitial switched to "
    const char* TimeoutContext;
    const char* TimeoutLine;  // after the tag
    bool LogsRequests;        // the first-load, load, show and hold lines
    bool PenalisesSelected;   // the force switch judges the selected unit rather than the last switched to
    bool InitializesEveryUnit;  // rather than only those not yet initialized
    bool (Config::*UseFirstTimeout)() const;
    float (Config::*FirstTimeout)() const;
    bool (Config::*ForceSwitchEnabled)() const;
    float (Config::*ForceSwitchInterval)() const;
    bool ZelvarConfig::*AutoLoadAfterClose;
};

class MultiFullScreenAd : public IAdFullScreen,
                          public IApplovinAd,
                          public std::enable_shared_from_this<MultiFullScreenAd> {
public:
    using UnitFactory = std::function<std::shared_ptr<UnitFullScreenAd>(const std::string& id)>;

    ~MultiFullScreenAd() override;

    bool Enabled() const override;
    bool IsLoaded() const override;
    bool IsLoading() const override;
    bool IsShowing() const override;
    AdDTO::Ptr Data() const override { return _selectedAd ? _selectedAd->Data() : nullptr; }
    AdRevenueDTO::Ptr RevenueData() const override { return _selectedAd ? _selectedAd->RevenueData() : nullptr; }
    AdErrorDTO::Ptr ErrorData() const override { return _selectedAd ? _selectedAd->ErrorData() : nullptr; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    const std::vector<std::shared_ptr<UnitFullScreenAd>>& Units() const { return _adList; }
    const std::shared_ptr<UnitFullScreenAd>& SelectedUnit() const { return _selectedAd; }

protected:
    MultiFullScreenAd(const std::vector<std::string>& ids, const MultiFormat& format, const UnitFactory& make);

private:
    void RegisterEvents(const std::shared_ptr<UnitFullScreenAd>& unit);
    void OnClosed(bool flag);
    void FirstAdTimeout();
    void ContinueAfterFirstAd();
    void SelectAdByRevenue();
    double Score(const UnitFullScreenAd& unit, Engine::DateTime now) const;
    void LogAds() const;
    void Say(const std::string& text) const;

    const MultiFormat& _format;
    bool _init = false;
    LoadHold _hold;
    std::optional<std::string> _lastSwitchedAd;
    std::shared_ptr<UnitFullScreenAd> _firstAd;
    std::shared_ptr<UnitFullScreenAd> _selectedAd;
    std::vector<std::shared_ptr<UnitFullScreenAd>> _adList;
    std::map<std::string, Engine::DateTime> _adSwitchDates;
    AdRelay _relay;
    AdRelay _firstAdWait;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
