/*
 * Holds the module's shared registry and runs its start. Configurations, loaders and providers
 * gather in one static Registry before the start; Initialize then waits for the consent gate, and
 * InternalStart drops a cache written by another application version, binds the configurations and
 * starts the providers. Their answers meet in OnServiceReady, which counts each index once, and
 * the last one leads to Finish, where the binder syncs and the cache is saved. The debug panel's
 * provider rows read the same provider list.
 */
#include "publisher/remoteconfig/Solvane.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/Application.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::SolvaneModule {

namespace {
using Tinkwell::FailureReason;
using Tinkwell::InitializationResult;

// Kept outside the module object so the static functions and FindService share one copy. The
// provider list is a vector because its order is the start order and a position in it identifies a
// provider's answer.
struct Registry {
    Solvane::Providers services;
    std::map<std::string, std::function<RemoteConfigRef()>> loaders;
    Solvane::ConsentGate gate;
};

Registry& Statics() {
    static Registry registry;
    // The static initializer runs once, so the reset action is added once however often Statics is
    // called. A reset assigns a fresh Registry, dropping providers, loaders and gate together.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { registry = Registry{}; }), true);
    (void)registered;
    return registry;
}

// Finish hands this function to the binder as its name lookup. An unknown name gives null.
std::shared_ptr<IRemoteSettingsService> FindService(const std::string& name) {
    for (auto& [n, provider] : Statics().services)
        if (n == name) return provider;
    return nullptr;
}
}  // namespace

Solvane::Solvane() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))), _binder(*_logger) {}

// Both refusals return before anything changes, so a refused configuration leaves neither a loader
// nor a list entry behind.
void Solvane::RegisterConfig(const RemoteConfigRef& config) {
    Solvane& self = Instance();
    if (!config.Alive()) {
        self.Logger().Error("You can't register a null object!");
        return;
    }
    auto moduleConfig = Config();
    if (!moduleConfig) {
        self.Logger().ErrorFormat("SolvaneConfig is missing; {0} is not registered", config.Name());
        return;
    }
    // A name the shipped list already holds resolves to this asset unless something else was
    // made known under it first.
    Statics().loaders.try_emplace(config.Name(), [config] { return config; });
    // ConfigLists sets the binding order, so a new name goes last, while a name already listed
    // keeps its place and is not bound twice.
    auto& list = moduleConfig->ConfigLists;
    if (std::find(list.begin(), list.end(), config.Name()) == list.end()) list.push_back(config.Name());
}

// The first loader under a name stays; a later one is dropped without a log line. RegisterConfig
// fills the same map, so whichever of the two comes first decides what the name resolves to.
void Solvane::RegisterConfigLoader(const std::string& name, std::function<RemoteConfigRef()> loader) {
    Statics().loaders.try_emplace(name, std::move(loader));
}

void Solvane::RegisterService(const std::string& name, std::shared_ptr<IRemoteSettingsService> provider) {
    Solvane& self = Instance();
    // The name is checked before the pointer, so a null provider under a taken name only gets the
    // warning and the first provider stays.
    if (FindService(name)) {
        self.Logger().Warn(name + " is already added to Solvane");
        return;
    }
    if (!provider) {
        self.Logger().Error(name + " has no provider; nothing is registered");
        return;
    }
    Statics().services.emplace_back(name, std::move(provider));
    self.Logger().Debug(name + " is registered to Solvane");
}

const Solvane::Providers& Solvane::Services() { return Statics().services; }

void Solvane::SetConsentGate(ConsentGate gate) { Statics().gate = std::move(gate); }

std::shared_ptr<HollinModule::Hollin> Solvane::Cache() {
    if (!_hollin) _hollin = HollinModule::Hollin::Prefs(kCacheId);
    return _hollin;
}

void Solvane::Initialize(SetResult setResult) {
    // Stored before any check, because the early failure below and Finish both answer through it.
    _initEvent = std::move(setResult);
    if (Services().empty()) {
        Logger().Error("There is no service registered!");
        SetFailureReason(FailureReason::NoService);
        if (_initEvent) _initEvent(InitializationResult::FailedToInitialize);
        return;
    }
    // The gate may let the start go on much later. A weak reference keeps the pending callback
    // from holding the module alive, and the start is skipped if the module is gone by then.
    std::weak_ptr<Solvane> weak = Tinkwell::detail::LazyInstance<Solvane>::Weak();
    Statics().gate.Await(Logger(), "Solvane", [weak] {
        if (auto self = weak.lock()) self->InternalStart();
    });
}

// Keeps the list's order. An unknown name is logged and skipped, and a loader that yields a dead
// reference is skipped silently, so one bad entry does not stop the others.
std::vector<RemoteConfigRef> Solvane::ResolveConfigList(const SolvaneConfig& config) {
    std::vector<RemoteConfigRef> out;
    for (const auto& name : config.ConfigLists) {
        auto it = Statics().loaders.find(name);
        if (it == Statics().loaders.end()) {
            Logger().ErrorFormat("ConfigLists names {0}, which no one has made known; it is skipped", name);
            continue;
        }
        RemoteConfigRef ref = it->second();
        if (ref.Alive()) out.push_back(std::move(ref));
    }
    return out;
}

void Solvane::InternalStart() {
    _config = Config();
    // Read once, so the log prefix and the binder's sync use the same answer for the whole start.
    _late = LateInitialized();
    auto cache = Cache();
    Values& stored = cache->storedValues;
    const RemoteValue* version = stored.Find(kVersionKey);
    const std::string* versionText = version ? version->TryGet<std::string>() : nullptr;
    // A missing stamp, a stamp that is not text, or a different version empties the cache. With
    // "1.4.0" stored and "1.5.0" running, no old value reaches Bind. The new stamp must follow
    // Clear, which would otherwise erase it.
    if (!versionText || *versionText != Engine::Application::version) {
        stored.Clear();
        stored[kVersionKey] = RemoteValue(Engine::Application::version);
    }
    // Drops bindings left by an earlier start, so fields are not bound a second time.
    _binder.Clear();
    if (_config)
        for (const auto& config : ResolveConfigList(*_config)) {
            Logger().InfoFormat("Starting configuration: {0}", config.Name());
            _binder.Bind(config, _defaultRemoteVariables, stored);
        }

    // A copy, because a provider may call back into code that registers another one, and growing
    // the shared vector would invalidate the reference used in the loop.
    const Providers providers = Services();
    _answerCount = 0;
    // Must be sized before the first provider starts. One that is already ready may answer inside
    // WhenReady, and with an empty list that answer would be ignored.
    _answered.assign(providers.size(), false);
    std::weak_ptr<Solvane> weak = Tinkwell::detail::LazyInstance<Solvane>::Weak();
    for (size_t i = 0; i < providers.size(); ++i) {
        const auto& provider = providers[i].second;
        try {
            provider->Initialize();
            provider->WhenReady([weak, i](InitializationResult result) {
                if (auto self = weak.lock()) self->OnServiceReady(i, result);
            });
        } catch (...) {
            // A provider that cannot start still counts as answered, as a failed one does.
            Utilities::Extensions::Log(std::current_exception(), providers[i].first + " could not be started");
            OnServiceReady(i, InitializationResult::FailedToInitialize);
        }
    }
}

// Ignores an index outside the current start or the current provider list, and a repeated answer.
// With two providers, answers from 1, 1 and 0 bring the count to 1, 1 and 2, so Finish runs on the
// third call. This also covers a provider that answers and then throws, since the catch block
// reports the same index again.
void Solvane::OnServiceReady(size_t index, InitializationResult result) {
    const Providers& providers = Services();
    if (index >= _answered.size() || _answered[index] || index >= providers.size()) return;
    _answered[index] = true;
    ++_answerCount;
    Logger().InfoFormat("{0}Initialized service {1}/{2}: {3}; Status: {4}", _late ? "Late" : "", _answerCount,
                        _answered.size(), providers[index].first, Engine::EnumToString(result));
    if (_answerCount == _answered.size()) Finish();
}

void Solvane::Finish() {
    // Sync gets the cache's own values to work on, so Save has to come after it. Without a
    // configuration there is no key-to-provider map and the sync is skipped.
    if (_config) _binder.Sync(_config->settingProviderMap, FindService, Cache()->storedValues, _late);
    Cache()->Save();
    if (_initEvent) _initEvent(InitializationResult::Initialized);
}

void Solvane::LogValues(const Values& values) {
    for (const auto& [key, value] : values) Logger().Debug(key + " = " + RemoteValueText(value));
}
void Solvane::LogDefaultVariables() { LogValues(_defaultRemoteVariables); }
void Solvane::LogCachedVariables() { LogValues(Cache()->storedValues); }

void SolvaneDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    for (const auto& [name, provider] : Solvane::Services()) {
        // The panel's row must not keep a provider alive after the registry is reset; a provider
        // that is gone shows as not ready.
        std::weak_ptr<IRemoteSettingsService> weak = provider;
        AddRequiredView(name, [weak] {
            auto p = weak.lock();
            return p && p->Ready();
        }, {}, kLowest + 5);
    }
}

void SolvaneDebugger::InitializeOptionalParameters() {
    AddOptionalButton("Log Default Variables", [] { Solvane::Instance().LogDefaultVariables(); }, 1);
    AddOptionalButton("Log Cached Variables", [] { Solvane::Instance().LogCachedVariables(); }, 2);
}

}  // namespace OrvendellGames::SolvaneModule
