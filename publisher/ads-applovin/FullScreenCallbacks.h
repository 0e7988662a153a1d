#pragma once
// The mediation client's callbacks of one full-screen format, for one ad object: each callback the
// ad accepts (asked with the unit id, on the thread it arrives on) is queued to the main thread,
// where the ad's handler runs if the ad is still alive.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/applovin/Applovin.h"
#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdErrorDTO.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class FullScreenCallbackHandler {
public:
    virtual ~FullScreenCallbackHandler() = default;
    virtual void OnLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) = 0;
    virtual void OnDisplayed(const std::string& adUnitId) = 0;
    virtual void OnClicked(const std::string& adUnitId) = 0;
    virtual void OnRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) = 0;
    virtual void OnHidden(const std::string& adUnitId) = 0;
    virtual void OnDisplayFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) = 0;
    virtual void OnReceivedReward(const std::string&, const Platform::Sdk::MaxReward&) {}
};

struct FullScreenCallbacks {
    FullScreenCallbacks() = delete;

    // Subscribes the handler; the result takes the subscriptions out again.
    static std::function<void()> Subscribe(Platform::Sdk::MaxAdFormat format,
                                           std::weak_ptr<FullScreenCallbackHandler> handler,
                                           std::function<bool(const std::string& adUnitId)> accept);
    // A load or display failure: the new error record, then (with a record of the load) its end time
    // and ErrorDataObtained.
    static void Failed(IAd& ad, const AdDTO::Ptr& data, AdErrorDTO::Ptr& errorData, int32_t code, AdOpError op);
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
