#pragma once
// One full-screen unit of the mediation client, as one ad object of the ads core: the part the
// interstitial and rewarded units share. It loads and shows its unit (asking header bidding once,
// before its first load that passes the format's header-bidding test, and handing the bid or its
// error to the client), and turns the client's callbacks for its unit into the ad's events and
// records on the main thread. The client sends every unit's callbacks to every unit: each unit
// compares the id where the callback arrives and queues only its own. Made by make_shared
// (callbacks hold it weakly); main thread but for those callbacks.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/FullScreenCallbacks.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// What tells the formats apart: the client's format, the record's tag and the log texts.
struct UnitFormat {
    Platform::Sdk::MaxAdFormat Format;
    const char* Tag;             // the record's format at load start
    const char* InitializeTag;   // "[UNITINTERSTITIALAD]"
    const char* Prefix;          // before every other line: "[UNITINTERAD] " or none
    const char* CallbackName;    // "Interstitial": "OnInterstitialLoaded: "
    const char* DisplayFailed;   // "OnInterstitialAdFailedToDisplay: "
    const char* InvalidId;       // the empty-id error
    bool LogsRequests;           // the load, show and hold lines
};

class UnitFullScreenAd : public IAdFullScreen,
                         public IApplovinAd,
                         private FullScreenCallbackHandler,
                         public std::enable_shared_from_this<UnitFullScreenAd> {
public:
    static constexpr const char* kMediationSource = "AppLovin";

    ~UnitFullScreenAd() override;

    bool Enabled() const override { return !AdUnitId.empty(); }
    bool IsLoaded() const override;
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    AdDTO::Ptr Data() const override { return _data; }
    AdRevenueDTO::Ptr RevenueData() const override { return _revenueData; }
    AdErrorDTO::Ptr ErrorData() const override { return _errorData; }
    bool Initialized() const { return _initialized; }
    // Estimated revenue of the last loaded ad, US dollars; 0 before the first load.
    double Revenue() const { return _revenue; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void BlockLoad() override;
    void UnblockLoad() override;

    // The custom data of a show: a JSON object of ExtraParameters in order, string values.
    std::string CustomData() const;

    const std::string AdUnitId;
    // Sent with every show; a caller's entries travel with later shows.
    ExtraParameterList ExtraParameters;

protected:
    UnitFullScreenAd(const std::string& adUnitId, const UnitFormat& format);
    // Whether this load asks header bidding first, and for which slot.
    virtual bool PreBids() const = 0;
    virtual std::string BidSlot() const = 0;
    // What Closed carries.
    virtual bool ClosedFlag() const { return true; }
    virtual void OnShowRequested() {}
    virtual void OnClosed() {}
    virtual void OnReward(const Platform::Sdk::MaxReward&) {}

private:
    void LoadAmazon();
    void LoadInternal();
    void OnLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId) override;
    void OnClicked(const std::string& adUnitId) override;
    void OnRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnHidden(const std::string& adUnitId) override;
    void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnReceivedReward(const std::string&, const Platform::Sdk::MaxReward& reward) override { OnReward(reward); }
    std::string Said(const char* what) const;

    const UnitFormat _format;
    LoadHold _hold;
    bool _initialized = false;
    bool _isLoading = false;
    bool _isShowing = false;
    double _revenue = 0;
    AdDTO::Ptr _data;
    AdRevenueDTO::Ptr _revenueData;
    AdErrorDTO::Ptr _errorData;
    std::shared_ptr<Platform::Sdk::AmazonVideoAdRequest> _amazonRequest;
    std::function<void()> _unsubscribe;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
