#pragma once
// Base of every publisher module:
//   class Zelvar : public Module<Zelvar, ZelvarConfig, ZelvarDebugger> {
//   public:
//       using Module::Initialize;          // keeps Initialize() visible next to the override
//       ILog& Logger() override { return *_logger; }
//   protected:
//       void Initialize(SetResult setResult) override;   // the module's own start work
//   };
// One instance per module type for the process, a configuration asset found by type name, the
// start checks (configuration, enabled, internet) and a late retry once the network returns.
// The app calls RegisterHooks() of each module; the hook (Inject) starts its debugger and, when
// the configuration asks for it, the module.
#include <memory>
#include <string>

#include "engine/core/LoadHooks.h"
#include "publisher/framework/InitializationState.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/ModuleConfig.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Tinkwell {

template <class TModule, class TModuleConfig, class TModuleDebugger>
class Module : public InitializationState {
public:
    static TModule& Instance() { return detail::LazyInstance<TModule>::Get(); }

    // Loaded on the first read that finds the asset; a missing one is looked for again next time.
    static std::shared_ptr<TModuleConfig> Config() {
        static const bool registered = (ResetRegistry::Add([] { _config.reset(); }), true);
        (void)registered;
        if (!_config) _config = Utilities::OVUtility::LoadConfig<TModuleConfig>();
        return _config;
    }

    // The load-time hook: debugger, the module's own registrations, then the start when asked for.
    static void Inject() {
        Module& module = Instance();
        module.InitializeDebugger();
        module.InjectRegistrations();
        auto config = Config();
        if (config && config->AutoInitialize) {
            module.Logger().Info("Auto Initializing");
            module.Initialize();
        }
    }
    static void RegisterHooks(Engine::LoadPhase phase = Engine::LoadPhase::BeforeSceneLoad) {
        Engine::LoadHooks::Register(phase, OrvendellGames::Utilities::TypeName::Of<TModule>() + ".Inject",
                                    [] { TModule::Inject(); });
    }

protected:
    void InitializeDebugger() { TModuleDebugger::Instance().Initialize(); }
    // A module's registrations in its hook (for example with remote configuration).
    virtual void InjectRegistrations() {}

    StartRules Rules() const override {
        auto config = Config();
        StartRules rules;
        rules.ChecksConfig = true;
        rules.HasConfig = config != nullptr;
        rules.Enabled = config && config->Enabled();
        rules.InternetRequired = config && config->InternetRequired();
        rules.OfflineLevel = OrvendellGames::Utilities::LogLevel::Warn;
        return rules;
    }

private:
    static inline std::shared_ptr<TModuleConfig> _config;
};

}  // namespace OrvendellGames::Tinkwell
