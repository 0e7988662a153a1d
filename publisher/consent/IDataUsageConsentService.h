#pragma once
// The contract of a consent-management-platform service plugged into DataUsageConsentManager.
//
// IDataUsageConsentService<> is what the manager holds; a service implements
// IDataUsageConsentService<ItsConfig>, whose ServiceConfig narrows to its own configuration type:
//   class Platform : public Service<Platform, ...>, public IDataUsageConsentService<PlatformConfig> {
//       const PlatformConfig* ServiceConfig() const override;
//   };
// Both levels extend IAsyncInitialize virtually, so WhenReady is the service base's.
// Events are added with a handler and removed by the token Add returned.
#include <concepts>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Dictionary.h"
#include "engine/core/Event.h"
#include "publisher/consent/Area.h"
#include "publisher/consent/IDataUsageConsentServiceConfig.h"
#include "publisher/framework/IAsyncInitialize.h"

namespace OrvendellGames::DataUsageConsent {

// Consent per service template id.
using ConsentMapType = Engine::Dictionary<std::string, bool>;

template <class TConfig = IDataUsageConsentServiceConfig>
    requires std::derived_from<TConfig, IDataUsageConsentServiceConfig>
class IDataUsageConsentService;

template <>
class IDataUsageConsentService<IDataUsageConsentServiceConfig> : public virtual Tinkwell::IAsyncInitialize {
public:
    using Handler = std::function<void()>;

    // The service initialized successfully.
    virtual bool Ready() const = 0;
    // The service's configuration asset; null when it has none.
    virtual const IDataUsageConsentServiceConfig* ServiceConfig() const = 0;
    // The platform found that consent law applies where the player is.
    virtual bool IsConsentRequiredInThisLocation() const = 0;
    // The platform wants its consent form shown now.
    virtual bool ShouldCollectConsent() const = 0;
    // The first-layer form was closed.
    virtual Engine::EventToken AddBasicConsentFormClosed(Handler handler) = 0;
    virtual void RemoveBasicConsentFormClosed(Engine::EventToken token) = 0;
    // The second-layer form was closed.
    virtual Engine::EventToken AddAdvancedConsentFormClosed(Handler handler) = 0;
    virtual void RemoveAdvancedConsentFormClosed(Engine::EventToken token) = 0;
    // The platform reported new consent.
    virtual Engine::EventToken AddConsentUpdated(Handler handler) = 0;
    virtual void RemoveConsentUpdated(Engine::EventToken token) = 0;
    // The region as the platform sees it; empty when unknown.
    virtual std::optional<Area> CurrentArea() const = 0;
    // Consent per service template id; empty when the platform has none yet.
    virtual std::optional<ConsentMapType> ConsentMap() const = 0;
    // IAB TCF version 2 consent string.
    virtual std::string TCString() const = 0;
    // Google Additional Consent string.
    virtual std::string ACString() const = 0;
    // The player's country and region as the platform sees them.
    virtual std::string CountryCode() const = 0;
    virtual std::string RegionCode() const = 0;
    // Starts the service (the service base's entry).
    virtual void Initialize() = 0;
    virtual void ShowBasicConsentForm() = 0;
    virtual void ShowAdvancedConsentForm() = 0;
    // Write the platform's TCF and AC data to the log.
    virtual void LogTCFData() = 0;
    virtual void LogACData() = 0;
};

template <class TConfig>
    requires std::derived_from<TConfig, IDataUsageConsentServiceConfig>
class IDataUsageConsentService : public virtual IDataUsageConsentService<IDataUsageConsentServiceConfig> {
public:
    const TConfig* ServiceConfig() const override = 0;
};

}  // namespace OrvendellGames::DataUsageConsent
