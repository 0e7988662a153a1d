/*
 * Fills the debug panel with the ads rows and buttons. Each row is given a small function instead
 * of a value, so a call reads the module's state at that moment and not the state when the row was
 * added. The service row is added only if a service is already registered when the required rows
 * are built.
 */
#include "publisher/ads/ZelvarDebugger.h"

#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::ZelvarModule {

void ZelvarDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    if (auto service = Zelvar::Service()) {
        // Held weakly so that the row does not keep the service alive; once the service is gone,
        // the row reads false.
        std::weak_ptr<IMediationService<>> weak = service;
        // The typeid is taken of the object and not of the pointer, so the row bears the concrete
        // service's name.
        AddRequiredView(Utilities::TypeName::Of(typeid(*service)), [weak] {
            auto s = weak.lock();
            return s && s->Ready();
        }, {}, kLowest + 5);
    }
    AddRequiredView("NoAds", [] { return Zelvar::NoAds(); }, {}, kLowest + 6);
}

void ZelvarDebugger::InitializeOptionalParameters() {
    AddOptionalButton("OpenDebugMenu", [] { Zelvar::OpenDebugMenu(); }, 1);
    AddOptionalView("RewardedVideoRetryAttempt", [] { return Zelvar::RewardedVideo().RetryAttempt(); }, {}, 300);
    AddOptionalView("AutoLoadRewardedVideoAfterInit", [] {
        // A missing config reads as false.
        auto config = Zelvar::Config();
        return config && config->AutoLoadRewardedVideoAfterInit;
    }, {}, 301);
    AddOptionalView("AutoLoadRewardedVideoAfterClose", [] {
        auto config = Zelvar::Config();
        return config && config->AutoLoadRewardedVideoAfterClose;
    }, {}, 302);
    AddOptionalView("RewardedVideoIsLoading", [] { return Zelvar::RewardedVideo().IsLoading(); }, {}, 303);
    AddOptionalView("RewardedVideoIsLoaded", [] { return Zelvar::RewardedVideo().IsLoaded(); }, {}, 304);
    AddOptionalView("RewardedVideoIsShowing", [] { return Zelvar::RewardedVideo().IsShowing(); }, {}, 305);
    AddOptionalButton("RewardedVideoLoad", [] { Zelvar::RewardedVideo().Load(); }, 360);
    AddOptionalButton("RewardedVideoShow", [] {
        // The module lives for the process; its instance owns the pair.
        auto owner = Tinkwell::detail::LazyInstance<Zelvar>::Weak().lock();
        // The pair only logs the outcome, and the ad is requested without a tag.
        Zelvar::RewardedVideo().Show(AdCallback(owner, [] { Zelvar::Instance().Logger().Info("Rewarded Video watched"); }),
                                     AdCallback(owner, [] { Zelvar::Instance().Logger().Info("Rewarded Video aborted"); }),
                                     std::nullopt);
    }, 361);
}

}  // namespace OrvendellGames::ZelvarModule
