/*
 * Supplies a configurable module, a service and a bridge whose start-up a test finishes by hand.
 * Each Initialize override keeps the SetResult callback in Report and returns without calling it,
 * so initialization stays open until the test calls Report, or Fail where there is one. Report is
 * therefore usable only after Initialize has run. The module template takes its names from the
 * configuration type, so every configuration gives a separate module and debugger type.
 */
#pragma once
// Small modules, services and bridges for the framework tests; each configuration type has its own
// asset under fixtures/Resources/Config (MissingConfig has none).
#include <memory>
#include <string>

#include "publisher/framework/LogManager.h"
#include "publisher/framework/Module.h"
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/framework/SDKBridge.h"
#include "publisher/framework/Service.h"

namespace FrameworkTesting {

using namespace OrvendellGames::Tinkwell;
using OrvendellGames::Utilities::ILog;
using OrvendellGames::Utilities::LogManager;

// The two flags are public fields behind the virtual accessors, so a test can flip them directly
// and the framework sees the new value on its next call.
class TestConfig : public ModuleConfig {
public:
    bool enabled = false;
    bool internetRequired = false;
    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return internetRequired; }
    // The base fields are visited first, then the two flags under these exact names, which are the
    // names a visitor matches values by.
    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("enabled", enabled);
        v.Field("internetRequired", internetRequired);
    }
};

// #Name turns the type's name into a string, so OnlineConfig gets kConfigName "OnlineConfig",
// while the module name is passed as its own literal, "Online". The closing semicolon comes from
// the place of use.
#define PQ_TEST_CONFIG(Name, Module)                                     \
    struct Name : TestConfig {                                           \
        static constexpr std::string_view kConfigName = #Name;           \
        static constexpr std::string_view kModuleName = Module;          \
    }
PQ_TEST_CONFIG(OnlineConfig, "Online");
PQ_TEST_CONFIG(DisabledConfig, "Disabled");
PQ_TEST_CONFIG(OfflineConfig, "Offline");
PQ_TEST_CONFIG(AutoConfig, "Auto");
PQ_TEST_CONFIG(MissingConfig, "Missing");
#undef PQ_TEST_CONFIG

// Declared ahead because the debugger and the module name each other as base class arguments.
template <class C>
class TestModule;

template <class C>
class TestDebugger : public ModuleDebugger<TestDebugger<C>, TestModule<C>, C> {
public:
    // Goes up by one with each build of the optional rows, so a test can tell a rebuild from a
    // reuse.
    int OptionalRuns = 0;
    int32_t Mode = 0;
    int64_t Budget = 0;
    using ModuleDebugger<TestDebugger<C>, TestModule<C>, C>::RefreshOptionalContainer;

protected:
    // The base class depends on C, so the inherited Add functions are found only through this->.
    void InitializeOptionalParameters() override {
        ++OptionalRuns;
        this->AddOptionalView("Mode", [this] { return Mode; }, [this](int32_t v) { Mode = v; });
        this->AddOptionalButton("Reset", [this] { Mode = 0; });
        // Types without a row kind of their own: shown and entered as text.
        this->AddOptionalView("Budget", [this] { return Budget; }, [this](int64_t v) { Budget = v; });
        // Total has a getter and no setter, unlike Mode and Budget, and its value is the constant
        // 7.
        this->AddOptionalView("Total", [] { return uint64_t{7}; });
    }
};

template <class C>
class TestModule : public Module<TestModule<C>, C, TestDebugger<C>> {
public:
    static constexpr std::string_view kTypeName = C::kModuleName;
    using Module<TestModule<C>, C, TestDebugger<C>>::Initialize;
    using typename InitializationState::SetResult;

    TestModule() : _logger(LogManager::GetLogger(std::string(C::kModuleName))) {}
    ILog& Logger() override { return *_logger; }

    int Starts = 0;
    // Overwritten by each start, so only the latest callback can be reported through.
    SetResult Report;
    // Sets the reason before reporting a failure, as modules do.
    void Fail(FailureReason reason) {
        this->SetFailureReason(reason);
        Report(InitializationResult::FailedToInitialize);
    }

protected:
    void Initialize(SetResult setResult) override {
        ++Starts;
        Report = setResult;
    }

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
};


// Bound to the module of MissingConfig, the configuration without an asset.
class FirebaseService : public Service<FirebaseService, TestModule<MissingConfig>, MissingConfig, TestDebugger<MissingConfig>> {
public:
    static constexpr std::string_view kTypeName = "FirebaseService";
    using Service::Initialize;
    FirebaseService() : _logger(LogManager::GetLogger("Quintrel")) {}
    ILog& Logger() override { return *_logger; }

    int Registrations = 0;
    SetResult Report;
    void Fail(OrvendellGames::Tinkwell::FailureReason reason) {
        SetFailureReason(reason);
        Report(InitializationResult::FailedToInitialize);
    }
    using Service::AbortInitializationOnTimeout;
    using Service::StartTimeout;
    using Service::StopTimeout;

protected:
    // Only counts the call; nothing is handed to the module here.
    void RegisterToModule() override { ++Registrations; }
    void Initialize(SetResult setResult) override { Report = setResult; }

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
};

class AdmostBridge : public SDKBridge<AdmostBridge> {
public:
    static constexpr std::string_view kTypeName = "AdmostBridge";
    using SDKBridge::Initialize;
    AdmostBridge() : _logger(LogManager::GetLogger("Admost")) {}
    ILog& Logger() override { return *_logger; }
    int Starts = 0;
    SetResult Report;

protected:
    void Initialize(SetResult setResult) override {
        ++Starts;
        Report = setResult;
    }

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
};

}  // namespace FrameworkTesting
