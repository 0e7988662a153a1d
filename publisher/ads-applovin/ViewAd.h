#pragma once
// What the adapter's view ads (the banners and the medium rectangle) share: the load hold, the
// state of the view and its records, and the steps their client callbacks take on the main thread.
// Made by make_shared (callbacks hold it weakly); main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads-applovin/ViewCallbacks.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class ViewAd : public IAdPartialScreen,
               public IApplovinAd,
               protected ViewCallbackHandler,
               public std::enable_shared_from_this<ViewAd> {
public:
    ~ViewAd() override;

    bool IsLoaded() const override { return _isLoaded; }
    bool IsLoading() const override { return _isLoading; }
    bool IsShowing() const override { return _isShowing; }
    bool IsDestroyed() const override { return _isDestroyed; }
    AdDTO::Ptr Data() const override { return _data; }
    AdRevenueDTO::Ptr RevenueData() const override { return _revenueData; }
    AdErrorDTO::Ptr ErrorData() const override { return _errorData; }

    void BlockLoad() override { _hold.Block(); }
    void UnblockLoad() override;

protected:
    // Subscribes to the client's callbacks of the format (accept: none takes all); each call adds
    // a subscription, Unsubscribe takes them all out.
    void Subscribe(Platform::Sdk::MaxViewFormat format, std::function<bool(const std::string&)> accept);
    // This object's owner; std::logic_error when no shared_ptr owns it (check before starting).
    std::shared_ptr<ViewAd> Owner();
    void Unsubscribe();
    // The opening tests of a load: false while held (the request is remembered) or while the view
    // is loaded or loading.
    bool MayLoad();
    // A load starts: new records for the unit.
    void StartRecords(const std::string& adUnitId, const char* format);
    // The view is loading: the flags, then LoadedStatusChanged.
    void MarkLoading();
    void MarkShown();
    void MarkHidden();
    void MarkDestroyed();
    // The steps of a loaded callback after the format's own: flags, Loaded, LoadedStatusChanged,
    // the record filled, AdDataObtained, then the next refresh's start time.
    void TakeLoaded(const Platform::Sdk::MaxAdInfo& info);
    void TakeLoadFailed(const Platform::Sdk::MaxErrorInfo& error);
    // One paid impression: a new revenue record, or the load's own one written again. Nothing
    // without a record of a load.
    void TakeRevenue(const Platform::Sdk::MaxAdInfo& info, bool newRecord);

private:
    LoadHold _hold;
    bool _isLoaded = false;
    bool _isLoading = false;
    bool _isShowing = false;
    bool _isDestroyed = true;
    AdDTO::Ptr _data;
    AdRevenueDTO::Ptr _revenueData;
    AdErrorDTO::Ptr _errorData;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
