#pragma once
// The mediation service's app-open ad: the one app-open unit the settings name, read again at
// every use so a remote change takes effect at the next call. Every app-open callback of the
// client is queued to the main thread (there is one unit, so no id test); no header bidding and
// no load hold. Made by make_shared (callbacks hold it weakly).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/FullScreenCallbacks.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class AppOpenAd : public IAdFullScreen,
                  private FullScreenCallbackHandler,
                  public std::enable_shared_from_this<AppOpenAd> {
public:
    static constexpr const char* kFormat = "APPOPEN";

    AppOpenAd();
    ~AppOpenAd() override;

    bool Enabled() const override;
    bool IsLoaded() const override;
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    AdDTO::Ptr Data() const override { return _data; }
    AdRevenueDTO::Ptr RevenueData() const override { return _revenueData; }
    AdErrorDTO::Ptr ErrorData() const override { return _errorData; }

    // Subscribes to the client's app-open callbacks; a second call subscribes nothing more.
    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;

    ExtraParameterList ExtraParameters;

private:
    static std::string UnitId();
    void OnLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnDisplayed(const std::string& adUnitId) override;
    void OnClicked(const std::string& adUnitId) override;
    void OnRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnHidden(const std::string& adUnitId) override;
    void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;

    bool _isLoading = false;
    bool _isShowing = false;
    AdDTO::Ptr _data;
    AdRevenueDTO::Ptr _revenueData;
    AdErrorDTO::Ptr _errorData;
    std::function<void()> _unsubscribe;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
