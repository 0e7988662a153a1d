/*
 * Supplies each placeholder's fixed answer and warning, and puts off building it until its load
 * hook runs. RegisterHooks only records a lambda; in the BeforeSceneLoad phase that lambda creates
 * the instance and passes it to Quintrel::RegisterService.
 */
#include "publisher/analytics/NullAnalyticsServices.h"

#include "engine/core/LoadHooks.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::QuintrelModule::Services {

namespace {
using Tinkwell::InitializationResult;

template <class T>
void RegisterHook() {
    // kTypeName is a string_view, so it is made a std::string before the suffix is appended,
    // giving for example "NullGameAnalyticsService.Register".
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, std::string(T::kTypeName) + ".Register",
                                [] { Quintrel::RegisterService(std::make_shared<T>()); });
}
}  // namespace

NullAnalyticsService::NullAnalyticsService(std::string_view typeName, InitializationResult answer, std::string warning)
    : _logger(Utilities::LogManager::GetLogger(std::string(typeName))), _answer(answer), _warning(std::move(warning)) {}

void NullAnalyticsService::Warn() const { _logger->Warn(_warning); }

// An empty std::function would throw when called, so it is skipped. Otherwise the callback runs
// before this returns.
void NullAnalyticsService::Answer(const std::function<void(InitializationResult)>& callback) const {
    if (callback) callback(_answer);
}

// kTypeName is static, so it can be read here before the object's own members exist.
NullEngineAnalyticsService::NullEngineAnalyticsService()
    : NullAnalyticsService(kTypeName, InitializationResult::Initialized,
                           "You are using engine analytics service without importing it! Is this intentional?") {}
void NullEngineAnalyticsService::RegisterHooks() { RegisterHook<NullEngineAnalyticsService>(); }

NullGameAnalyticsService::NullGameAnalyticsService()
    : NullAnalyticsService(kTypeName, InitializationResult::FailedToInitialize,
                           "You are using game analytics service without importing it! Is this intentional?") {}
void NullGameAnalyticsService::RegisterHooks() { RegisterHook<NullGameAnalyticsService>(); }

NullVarnholtAnalyticsService::NullVarnholtAnalyticsService()
    : NullAnalyticsService(kTypeName, InitializationResult::FailedToInitialize,
                           "You are using Varnholt analytics service without importing it! Is this intentional?") {}
void NullVarnholtAnalyticsService::RegisterHooks() { RegisterHook<NullVarnholtAnalyticsService>(); }

}  // namespace OrvendellGames::QuintrelModule::Services
