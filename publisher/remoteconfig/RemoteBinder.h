#pragma once
// The binding work of a start: each asset's marked fields take their cached values and offer
// their values as defaults, then every bound field takes its provider's value (or, late, only the
// cache does). Failures are logged and leave the field as it was; nothing throws out. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "publisher/framework/ILog.h"
#include "publisher/remoteconfig/IRemoteSettingsService.h"
#include "publisher/remoteconfig/RemoteConfigRef.h"
#include "publisher/remoteconfig/RemoteFields.h"

namespace OrvendellGames::SolvaneModule {

class RemoteBinder {
public:
    using Values = Engine::Dictionary<std::string, RemoteValue>;
    using ProviderMap = Engine::Dictionary<std::string, std::string>;
    using ProviderLookup = std::function<std::shared_ptr<IRemoteSettingsService>(const std::string&)>;

    explicit RemoteBinder(Utilities::ILog& log) : _log(log) {}

    void Clear() { _bindings.clear(); }
    size_t Count() const { return _bindings.size(); }

    // The cache load, the defaults and the subscription of every marked field of the asset.
    void Bind(const RemoteConfigRef& config, Values& defaults, Values& cache);
    // Every bound field in subscription order: its provider's value into the cache and, unless
    // late, into the field.
    void Sync(const ProviderMap& providerMap, const ProviderLookup& providers, Values& cache, bool late) const;

private:
    struct Binding {
        RemoteConfigRef Config;
        MarkedField Field;
        std::string CacheId;
    };

    // True when the cached value was put into (or refused by) the field.
    bool LoadOrCreateCache(const RemoteConfigRef& config, const MarkedField& field, const std::string& id,
                           Values& cache) const;
    void SyncOne(const Binding& binding, const ProviderMap& providerMap, const ProviderLookup& providers,
                 Values& cache, bool late) const;

    Utilities::ILog& _log;
    std::vector<Binding> _bindings;
};

}  // namespace OrvendellGames::SolvaneModule
