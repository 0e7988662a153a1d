/*
 * Ties the client's eight events of one full-screen format to one handler, and writes the error
 * record for failed loads and shows. A small lambda, queue, carries every event: it applies the
 * accept test, then wraps the matching handler call as a step for the main thread. Subscribing
 * keeps no state here; the tokens live in the function that Subscribe returns, so its caller must
 * keep that function to end the subscriptions.
 */
#include "publisher/ads-applovin/FullScreenCallbacks.h"

#include <utility>

#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Platform::Sdk::MaxReward;
using Handler = FullScreenCallbackHandler;

std::function<void()> FullScreenCallbacks::Subscribe(Platform::Sdk::MaxAdFormat format, std::weak_ptr<Handler> handler,
                                                     std::function<bool(const std::string&)> accept) {
    // Runs on the arriving thread: the test, then the queue.
    auto queue = [handler, accept](const std::string& unit, std::function<void(Handler&)> step) {
        // An empty accept takes every unit. The test runs before the handler is locked, so it must
        // not count on the ad still being alive.
        if (accept && !accept(unit)) return;
        Tinkwell::Utilities::MainThreadDispatcher::Enqueue([handler, step = std::move(step)] {
            // The locked pointer keeps the ad alive until the step has finished, even if the step
            // drops the last other reference.
            if (auto h = handler.lock()) step(*h);
        });
    };
    auto& c = Platform::Sdk::Applovin::Instance().Callbacks(format);
    auto loaded = c.OnAdLoadedEvent.Add([queue](const std::string& u, const MaxAdInfo& i) {
        // The id and info are captured by copy, because the step runs after the client's callback
        // has returned.
        queue(u, [u, i](Handler& h) { h.OnLoaded(u, i); });
    });
    auto failed = c.OnAdLoadFailedEvent.Add([queue](const std::string& u, const MaxErrorInfo& e) {
        queue(u, [u, e](Handler& h) { h.OnLoadFailed(u, e); });
    });
    auto displayed = c.OnAdDisplayedEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnDisplayed(u); }); });
    auto clicked = c.OnAdClickedEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnClicked(u); }); });
    auto revenue = c.OnAdRevenuePaidEvent.Add([queue](const std::string& u, const MaxAdInfo& i) {
        queue(u, [u, i](Handler& h) { h.OnRevenuePaid(u, i); });
    });
    auto hidden = c.OnAdHiddenEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnHidden(u); }); });
    auto displayFailed = c.OnAdDisplayFailedEvent.Add([queue](const std::string& u, const MaxErrorInfo& e, const MaxAdInfo&) {
        queue(u, [u, e](Handler& h) { h.OnDisplayFailed(u, e); });
    });
    auto reward = c.OnAdReceivedRewardEvent.Add([queue](const std::string& u, const MaxReward& r, const MaxAdInfo&) {
        queue(u, [u, r](Handler& h) { h.OnReceivedReward(u, r); });
    });
    // Format and tokens are copied in, so this works long after Subscribe has returned. Steps
    // already queued are not withdrawn and still run if the handler lives.
    return [=] {
        auto& cb = Platform::Sdk::Applovin::Instance().Callbacks(format);
        cb.OnAdLoadedEvent.Remove(loaded);
        cb.OnAdLoadFailedEvent.Remove(failed);
        cb.OnAdDisplayedEvent.Remove(displayed);
        cb.OnAdClickedEvent.Remove(clicked);
        cb.OnAdRevenuePaidEvent.Remove(revenue);
        cb.OnAdHiddenEvent.Remove(hidden);
        cb.OnAdDisplayFailedEvent.Remove(displayFailed);
        cb.OnAdReceivedRewardEvent.Remove(reward);
    };
}

void FullScreenCallbacks::Failed(IAd& ad, const AdDTO::Ptr& data, AdErrorDTO::Ptr& errorData, int32_t code,
                                 AdOpError op) {
    // errorData is the caller's own field, set before the event so that listeners who ask the ad
    // find the new error.
    errorData = std::make_shared<AdErrorDTO>(std::to_string(code), op);
    // A callback that reaches an ad with no record of a load writes into none.
    if (!data) return;
    data->EndLoadingTime = Tinkwell::Utilities::DateTimeUtility::UtcNow();
    ad.ErrorDataObtained.Raise(data, errorData);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
