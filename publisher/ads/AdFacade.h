#pragma once
// What the ads module's format facades share: the read-through state of the service's ad (false
// or null without one), the guards with their log lines, the load retry, and the handling of the
// service ad's events that is the same for every format (load outcome, ad, error and revenue
// records). A facade adds its own Shown and, for a full-screen one, FailedToShow and Closed.
#include <cstdint>
#include <memory>
#include <string>

#include "publisher/ads/AdLoadRetry.h"
#include "publisher/ads/AdRevenueProfile.h"
#include "publisher/ads/IAd.h"
#include "publisher/ads/IAdLoadRetryHandler.h"

namespace OrvendellGames::ZelvarModule {

template <class TAd>
class AdFacade : public TAd, public IAdLoadRetryHandler, public std::enable_shared_from_this<AdFacade<TAd>> {
public:
    // The module is ready, the service offers an enabled ad and, for a format the no-ads switch
    // covers, the switch is off.
    bool Enabled() const override;
    bool IsLoaded() const override {
        auto ad = Ad();
        return ad && ad->IsLoaded();
    }
    bool IsLoading() const override {
        auto ad = Ad();
        return ad && ad->IsLoading();
    }
    bool IsShowing() const override {
        auto ad = Ad();
        return ad && ad->IsShowing();
    }
    AdDTO::Ptr Data() const override {
        auto ad = Ad();
        return ad ? ad->Data() : nullptr;
    }
    AdRevenueDTO::Ptr RevenueData() const override {
        auto ad = Ad();
        return ad ? ad->RevenueData() : nullptr;
    }
    AdErrorDTO::Ptr ErrorData() const override {
        auto ad = Ad();
        return ad ? ad->ErrorData() : nullptr;
    }

    // Refused while disabled or already loaded.
    void Load() override;

    int32_t RetryAttempt() const override { return _retry.Attempt(); }
    void RetryAttempt(int32_t value) override { _retry.Attempt(value); }

protected:
    // formatName starts the guards' log lines, retryName names the facade in the retry line.
    AdFacade(const char* formatName, std::string retryName, const AdRevenueProfile& revenue, bool obeysNoAds)
        : _retry(std::move(retryName)), _formatName(formatName), _revenue(revenue), _obeysNoAds(obeysNoAds) {}

    // The registered service's ad of this format, or null.
    virtual std::shared_ptr<TAd> Ad() const = 0;

    // Logs the format word followed by what.
    void Refuse(const char* what) const;
    // Enabled, else logs the refusal.
    bool Guard() const;
    // This facade as its own class, for binding handlers to it.
    template <class TSelf>
    static std::weak_ptr<TSelf> WeakOf(TSelf& self) {
        return std::static_pointer_cast<TSelf>(self.weak_from_this().lock());
    }

    void HandleLoaded();
    void HandleFailedToLoad();
    void HandleAdDataObtained(AdDTO::Ptr record);
    void HandleErrorDataObtained(AdDTO::Ptr record, AdErrorDTO::Ptr error);
    void HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue);

    AdLoadRetry _retry;

private:
    const char* _formatName;
    const AdRevenueProfile& _revenue;
    bool _obeysNoAds;
};

extern template class AdFacade<IAdFullScreen>;
extern template class AdFacade<IAdPartialScreen>;

}  // namespace OrvendellGames::ZelvarModule
