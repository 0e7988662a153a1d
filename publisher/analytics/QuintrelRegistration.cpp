#include "publisher/analytics/QuintrelRegistration.h"

#include "publisher/analytics/NullAnalyticsServices.h"
#include "publisher/analytics/Quintrel.h"

namespace OrvendellGames::QuintrelModule {

void RegisterQuintrel() {
    Quintrel::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
    Services::NullEngineAnalyticsService::RegisterHooks();
    Services::NullGameAnalyticsService::RegisterHooks();
    Services::NullVarnholtAnalyticsService::RegisterHooks();
}

}  // namespace OrvendellGames::QuintrelModule
