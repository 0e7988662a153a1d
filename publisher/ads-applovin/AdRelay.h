#pragma once
// Subscriptions one adapter ad makes on the events of the ads it serves from, kept so that they
// can be taken out together. Relay re-raises a source's event as the same event of a target (held
// weakly); On adds a handler of one's own. A source that is gone by the time of Clear is skipped.
// Main thread.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class AdRelay {
public:
    AdRelay() = default;
    AdRelay(const AdRelay&) = delete;
    AdRelay& operator=(const AdRelay&) = delete;
    ~AdRelay() { Clear(); }

    template <class S, class C, class... Args, class F>
    void On(const std::shared_ptr<S>& source, Engine::Event<Args...> C::*event, F handler) {
        Engine::Event<Args...>& e = static_cast<C&>(*source).*event;
        const Engine::EventToken token = e.Add(std::function<void(Args...)>(std::move(handler)));
        std::weak_ptr<S> weak = source;
        _removers.push_back([weak, event, token] {
            if (auto s = weak.lock()) (static_cast<C&>(*s).*event).Remove(token);
        });
    }

    template <class S, class T, class C, class... Args>
    void Relay(const std::shared_ptr<S>& source, Engine::Event<Args...> C::*event, const std::weak_ptr<T>& target) {
        On(source, event, [target, event](Args... args) {
            if (auto t = target.lock()) (static_cast<C&>(*t).*event).Raise(args...);
        });
    }

    // The nine events of a partial-screen ad but Clicked, re-raised as they come.
    template <class S, class T>
    void RelayPartialScreen(const std::shared_ptr<S>& source, const std::weak_ptr<T>& target) {
        Relay(source, &IAd::FailedToLoad, target);
        Relay(source, &IAd::Loaded, target);
        Relay(source, &IAd::LoadedStatusChanged, target);
        Relay(source, &IAd::Shown, target);
        Relay(source, &IAdPartialScreen::Hidden, target);
        Relay(source, &IAdPartialScreen::Destroyed, target);
        Relay(source, &IAd::AdDataObtained, target);
        Relay(source, &IAd::RevenueDataObtained, target);
        Relay(source, &IAd::ErrorDataObtained, target);
    }

    void Clear() {
        for (auto& remove : std::exchange(_removers, {})) remove();
    }
    bool Empty() const { return _removers.empty(); }

private:
    std::vector<std::function<void()>> _removers;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
