#pragma once
// One full-screen ad of the mediation client, as one ad object of the ads core: the state machine
// every interstitial and rewarded ad of the adapter shares. It loads and shows one unit (asking
// header bidding once, before its first load that passes the format's header-bidding test, and
// handing the bid or its error to the client), and turns the client's callbacks into the ad's
// events and records on the main thread. By itself it serves the settings' default unit of its
// format, read again at every use, and hears every callback of the format; the single-unit ads
// name their own unit and hear only it. Made by make_shared (callbacks hold it weakly); main
// thread but for those callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ApplovinMediationServiceConfig.h"
#include "publisher/ads-applovin/FullScreenCallbacks.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// What tells the formats apart: the client's format, the settings they read, the record's tag and
// the callback names.
struct FullScreenFormat {
    Platform::Sdk::MaxAdFormat Format;
    const char* Tag;           // the record's format at load start
    const char* CallbackName;  // "Interstitial": "OnInterstitialLoaded: "
    const char* DisplayFailed; // "OnInterstitialAdFailedToDisplay"
    const char* InvalidId;     // the empty-id error, after the prefix
    bool Rewarded;             // Closed says whether the reward came during the show
    std::string (ApplovinMediationServiceConfig::*DefaultUnit)() const;
    bool ApplovinMediationServiceConfig::*Bidding;  // header bidding on for the format
    std::string (ApplovinMediationServiceConfig::*BidSlot)() const;

    static const FullScreenFormat kInterstitial;
    static const FullScreenFormat kRewarded;
};

// What tells the ads of one format apart in their log.
struct AdLogStyle {
    const char* InitializeTag;  // "[UNITINTERSTITIALAD]"
    bool InitializeNamesUnit;   // the unit id follows the initialize lines
    const char* Prefix;         // before every other line: "[UNITINTERAD] " or none
    bool LogsRequests;          // the load, show and hold lines
};

class FullScreenAd : public IAdFullScreen,
                     public IApplovinAd,
                     private FullScreenCallbackHandler,
                     public std::enable_shared_from_this<FullScreenAd> {
public:
    static constexpr const char* kMediationSource = "AppLovin";

    ~FullScreenAd() override;

    bool Enabled() const override { return !UnitId().empty(); }
    bool IsLoaded() const override;
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    AdDTO::Ptr Data() const override { return _data; }
    AdRevenueDTO::Ptr RevenueData() const override { return _revenueData; }
    AdErrorDTO::Ptr ErrorData() const override { return _errorData; }
    bool Initialized() const { return _initialized; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    // The custom data of a show: a JSON object of ExtraParameters in order, string values.
    std::string CustomData() const;

    // Sent with every show; a caller's entries travel with later shows.
    ExtraParameterList ExtraParameters;

protected:
    FullScreenAd(const FullScreenFormat& format, const AdLogStyle& log);
    static const ApplovinMediationServiceConfig& Config();
    // The unit this ad loads and shows: by default the settings' unit, read now.
    virtual std::string UnitId() const;
    // Which callbacks are this ad's, asked on the thread they arrive on; none: every one.
    virtual std::function<bool(const std::string& adUnitId)> CallbackFilter() const { return {}; }
    // Whether this unit asks header bidding at all, once the format's switches are on.
    virtual bool BidsForUnit() const { return true; }
    // Whether the client load after a bid's answer is queued to the main thread; by default it
    // runs at once on the header-bidding client's thread, for the unit the bid was asked for.
    virtual bool LoadsAfterBidOnMainThread() const { return false; }
    virtual void OnLoadedAd(const Platform::Sdk::MaxAdInfo&) {}
    void LoadInternal();

private:
    bool PreBids() const;
    void LoadAmazon();
    void OnLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId) override;
    void OnClicked(const std::string& adUnitId) override;
    void OnRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnHidden(const std::string& adUnitId) override;
    void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnReceivedReward(const std::string& adUnitId, const Platform::Sdk::MaxReward& reward) override;
    std::string Said(const char* what, const std::string& adUnitId) const;

    const FullScreenFormat _format;
    const AdLogStyle _log;
    LoadHold _hold;
    bool _initialized = false;
    bool _isLoading = false;
    bool _isShowing = false;
    bool _watched = false;
    AdDTO::Ptr _data;
    AdRevenueDTO::Ptr _revenueData;
    AdErrorDTO::Ptr _errorData;
    std::shared_ptr<Platform::Sdk::AmazonVideoAdRequest> _amazonRequest;
    std::function<void()> _unsubscribe;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
