#pragma once
// The mediation client's callbacks of one view format (banner or medium rectangle), for one ad
// object: each callback the ad accepts (asked with the unit id, on the thread it arrives on) is
// queued to the main thread, where the ad's handler runs if the ad is still alive.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/applovin/Applovin.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class ViewCallbackHandler {
public:
    virtual ~ViewCallbackHandler() = default;
    virtual void OnViewLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) = 0;
    virtual void OnViewLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) = 0;
    virtual void OnViewClicked(const std::string& adUnitId) = 0;
    virtual void OnViewRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) = 0;
    virtual void OnViewExpanded(const std::string& adUnitId) = 0;
    virtual void OnViewCollapsed(const std::string& adUnitId) = 0;
};

struct ViewCallbacks {
    ViewCallbacks() = delete;

    // Subscribes the handler to the six callbacks, in the order loaded, load failed, clicked,
    // revenue paid, expanded, collapsed; the result takes the subscriptions out again. No accept
    // test takes every callback.
    static std::function<void()> Subscribe(Platform::Sdk::MaxViewFormat format,
                                           std::weak_ptr<ViewCallbackHandler> handler,
                                           std::function<bool(const std::string& adUnitId)> accept);
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
