#pragma once
// The contract a mediation adapter implements to plug into the ads module.
//
// IMediationService<> is what the module holds; an adapter implements IMediationService<ItsConfig>,
// whose ServiceConfig narrows to its own settings:
//   class Adapter : public Service<Adapter, Zelvar, ZelvarConfig, ZelvarDebugger>,
//                   public IMediationService<AdapterConfig> {
//       const AdapterConfig& ServiceConfig() const override;
//   };
// Both levels extend IAsyncInitialize virtually, so WhenReady is the service base's. The result
// may be reported from any thread; the module moves its handling to the main thread.
#include <concepts>
#include <string>

#include "publisher/ads/IAdHandler.h"
#include "publisher/ads/IMediationServiceConfig.h"
#include "publisher/framework/IAsyncInitialize.h"

namespace OrvendellGames::ZelvarModule {

template <class TConfig = IMediationServiceConfig>
    requires std::derived_from<TConfig, IMediationServiceConfig>
class IMediationService;

template <>
class IMediationService<IMediationServiceConfig> : public virtual Tinkwell::IAsyncInitialize,
                                                   public virtual IBannerAdHandler,
                                                   public virtual IInterstitialAdHandler,
                                                   public virtual IRewardedVideoAdHandler {
public:
    // The service initialized successfully.
    virtual bool Ready() const = 0;
    virtual std::string SDKVersion() const = 0;
    virtual const IMediationServiceConfig& ServiceConfig() const = 0;
    // Starts the service; the result comes through WhenReady.
    virtual void Initialize() = 0;
    // The mediation client's own debugging screen.
    virtual void OpenDebugMenu() = 0;
};

template <class TConfig>
    requires std::derived_from<TConfig, IMediationServiceConfig>
class IMediationService : public virtual IMediationService<IMediationServiceConfig> {
public:
    const TConfig& ServiceConfig() const override = 0;
};

}  // namespace OrvendellGames::ZelvarModule
