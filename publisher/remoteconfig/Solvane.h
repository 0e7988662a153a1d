#pragma once
// Remote configuration: every field marked RemoteSetting in the registered configurations is bound
// to a remote key. At start the values cached by the previous run go into the fields, every
// field's value is offered to the providers as its key's default, the providers fetch (in
// registration order), and each key's provider value goes into the cache and the field; then the
// cache is saved and the module reports Initialized, whatever the providers answered. A late
// start (after an offline one) only refreshes the cache. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/data/Resources.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/Prerequisite.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/remoteconfig/IRemoteSettingsService.h"
#include "publisher/remoteconfig/RemoteBinder.h"
#include "publisher/remoteconfig/RemoteConfigRef.h"
#include "publisher/remoteconfig/SolvaneConfig.h"
#include "publisher/remoteconfig/SolvaneDebugger.h"

namespace OrvendellGames::SolvaneModule {

class Solvane : public Tinkwell::Module<Solvane, SolvaneConfig, SolvaneDebugger> {
public:
    static constexpr std::string_view kTypeName = "Solvane";
    static constexpr const char* kCacheId = "Solvane";
    static constexpr const char* kVersionKey = "___version___";

    using Providers = std::vector<std::pair<std::string, std::shared_ptr<IRemoteSettingsService>>>;
    using Values = Engine::Dictionary<std::string, RemoteValue>;
    // What the start waits for before it binds (the data-usage consent); the boot fills it. Left
    // empty, the start goes on at once.
    using ConsentGate = Tinkwell::ConsentGate;

    using Module::Initialize;
    Solvane();
    Utilities::ILog& Logger() override { return *_logger; }

    // Appends a configuration to ConfigLists (once per name) and makes the name resolve to it.
    template <class T>
    static void RegisterConfig(const std::shared_ptr<T>& config) {
        RegisterConfig(RemoteConfigRef::Of(config));
    }
    static void RegisterConfig(const RemoteConfigRef& config);
    // Makes a configuration type nameable in the shipped ConfigLists (loaded from the resources).
    template <class T>
    static void RegisterConfigType() {
        RegisterConfigLoader(std::string(T::kConfigName), [] { return RemoteConfigRef::Of(Engine::Resources::LoadConfig<T>()); });
    }
    static void RegisterConfigLoader(const std::string& name, std::function<RemoteConfigRef()> loader);
    // Adds a provider under a name; a name already present keeps its first provider.
    static void RegisterService(const std::string& name, std::shared_ptr<IRemoteSettingsService> provider);
    static const Providers& Services();
    static void SetConsentGate(ConsentGate gate);

    // Cache id to default value, filled during the start; the providers' defaults.
    Values& DefaultRemoteVariables() { return _defaultRemoteVariables; }
    // The cache store, opened on first use.
    std::shared_ptr<HollinModule::Hollin> Cache();

    void LogDefaultVariables();
    void LogCachedVariables();

protected:
    void Initialize(SetResult setResult) override;

private:
    void InternalStart();
    std::vector<RemoteConfigRef> ResolveConfigList(const SolvaneConfig& config);
    void OnServiceReady(size_t index, Tinkwell::InitializationResult result);
    void Finish();
    void LogValues(const Values& values);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<HollinModule::Hollin> _hollin;
    std::shared_ptr<SolvaneConfig> _config;
    Values _defaultRemoteVariables;
    SetResult _initEvent;
    RemoteBinder _binder;  // holds the sync and late-sync handlers, in subscription order
    std::vector<bool> _answered;
    size_t _answerCount = 0;
    bool _late = false;
};

}  // namespace OrvendellGames::SolvaneModule
