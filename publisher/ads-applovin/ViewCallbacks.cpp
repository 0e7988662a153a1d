/*
 * Moves a view format's client callbacks from the thread they arrive on to the main thread. Each
 * of the six listeners copies what its handler method needs into a step and gives it to one shared
 * helper, which tests the unit id and queues the step. The handler is held weakly throughout and
 * locked only when the step runs.
 */
#include "publisher/ads-applovin/ViewCallbacks.h"

#include <utility>

#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

using Platform::Sdk::MaxAdInfo;
using Platform::Sdk::MaxErrorInfo;
using Handler = ViewCallbackHandler;

std::function<void()> ViewCallbacks::Subscribe(Platform::Sdk::MaxViewFormat format, std::weak_ptr<Handler> handler,
                                               std::function<bool(const std::string&)> accept) {
    // Runs on the arriving thread: the test, then the queue.
    auto queue = [handler, accept](const std::string& unit, std::function<void(Handler&)> step) {
        // Tested before queueing, so another unit's callback costs the main thread nothing. An
        // empty accept lets each unit id through.
        if (accept && !accept(unit)) return;
        Tinkwell::Utilities::MainThreadDispatcher::Enqueue([handler, step = std::move(step)] {
            // The ad may go away between queueing and running, and the step is then dropped; the
            // lock keeps the ad alive until the step returns.
            if (auto h = handler.lock()) step(*h);
        });
    };
    auto& c = Platform::Sdk::Applovin::Instance().ViewCallbacks(format);
    auto loaded = c.OnAdLoadedEvent.Add([queue](const std::string& u, const MaxAdInfo& i) {
        // The id and info are captured by value because the step runs later, when the callback's
        // references may no longer be valid.
        queue(u, [u, i](Handler& h) { h.OnViewLoaded(u, i); });
    });
    auto failed = c.OnAdLoadFailedEvent.Add([queue](const std::string& u, const MaxErrorInfo& e) {
        queue(u, [u, e](Handler& h) { h.OnViewLoadFailed(u, e); });
    });
    auto clicked = c.OnAdClickedEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnViewClicked(u); }); });
    auto revenue = c.OnAdRevenuePaidEvent.Add([queue](const std::string& u, const MaxAdInfo& i) {
        queue(u, [u, i](Handler& h) { h.OnViewRevenuePaid(u, i); });
    });
    auto expanded = c.OnAdExpandedEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnViewExpanded(u); }); });
    auto collapsed = c.OnAdCollapsedEvent.Add(
        [queue](const std::string& u, const MaxAdInfo&) { queue(u, [u](Handler& h) { h.OnViewCollapsed(u); }); });
    // Captures the format and the six tokens by value and fetches the client's events again. Steps
    // already queued are not withdrawn: they still run if the ad is alive.
    return [=] {
        auto& cb = Platform::Sdk::Applovin::Instance().ViewCallbacks(format);
        cb.OnAdLoadedEvent.Remove(loaded);
        cb.OnAdLoadFailedEvent.Remove(failed);
        cb.OnAdClickedEvent.Remove(clicked);
        cb.OnAdRevenuePaidEvent.Remove(revenue);
        cb.OnAdExpandedEvent.Remove(expanded);
        cb.OnAdCollapsedEvent.Remove(collapsed);
    };
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
