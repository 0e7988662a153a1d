#pragma once
// What the ads module's format facades share: the read-through state of the service's ad (false
// or null without one) and the load retry count.
#include <cstdint>
#include <memory>
#include <string>

#include "publisher/ads/AdLoadRetry.h"
#include "publisher/ads/IAd.h"
#include "publisher/ads/IAdLoadRetryHandler.h"

namespace OrvendellGames::ZelvarModule {

template <class TAd>
class AdFacade : public TAd, public IAdLoadRetryHandler {
public:
    explicit AdFacade(std::string retryName) : _retry(std::move(retryName)) {}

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

    int32_t RetryAttempt() const override { return _retry.Attempt(); }
    void RetryAttempt(int32_t value) override { _retry.Attempt(value); }

protected:
    // The registered service's ad of this format, or null.
    virtual std::shared_ptr<TAd> Ad() const = 0;

    AdLoadRetry _retry;
};

}  // namespace OrvendellGames::ZelvarModule
