#include "publisher/analytics/QuintrelRegistration.h"

#include "publisher/analytics/NullAnalyticsServices.h"
#include "publisher/analytics/Quintrel.h"

namespace OrvendellGames::QuintrelModule {

void RegisterQuintrel() {
    // After the first scene, so that every service's hook (before it) has registered when the
    // module starts itself.
    Quintrel::RegisterHooks(Engine::LoadPhase::AfterSceneLoad);
    Services::NullEngineAnalyticsService::RegisterHooks();
    Services::NullGameAnalyticsService::RegisterHooks();
    Services::NullVarnholtAnalyticsService::RegisterHooks();
}

}  // namespace OrvendellGames::QuintrelModule
