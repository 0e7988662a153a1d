#pragma once
// The Firebase provider's configuration asset, "Config/FirebaseRemoteConfigServiceConfig".
// Durations are in milliseconds.
#include <cstdint>
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::SolvaneModule::Services::Firebase {

class FirebaseRemoteConfigServiceConfig {
public:
    static constexpr std::string_view kConfigName = "FirebaseRemoteConfigServiceConfig";

    // Apply fetchTimeout and minimumFetchInterval to the client.
    bool CustomConfigSettings = true;
    uint64_t fetchTimeout = 5000;
    uint64_t minimumFetchInterval = 42;
    // Fetch with fetchCacheDuration as the cache expiration, else with the client's own.
    bool CustomFetchCacheDuration = true;
    uint64_t fetchCacheDuration = 5000;
    // Time out on a context of the provider's own instead of the shared start context.
    bool CustomInitializationTimeoutContext = false;
    bool StartTimeoutBeforeFirebaseSdkReady = false;
    // Keep the time-out running until the fetch is over.
    bool StopTimeoutAfterFetchingComplete = false;

    void Reflect(Engine::Visitor& v) {
        v.Field("CustomConfigSettings", CustomConfigSettings);
        v.Field("fetchTimeout", fetchTimeout);
        v.Field("minimumFetchInterval", minimumFetchInterval);
        v.Field("CustomFetchCacheDuration", CustomFetchCacheDuration);
        v.Field("fetchCacheDuration", fetchCacheDuration);
        v.Field("CustomInitializationTimeoutContext", CustomInitializationTimeoutContext);
        v.Field("StartTimeoutBeforeFirebaseSdkReady", StartTimeoutBeforeFirebaseSdkReady);
        v.Field("StopTimeoutAfterFetchingComplete", StopTimeoutAfterFetchingComplete);
    }
};

}  // namespace OrvendellGames::SolvaneModule::Services::Firebase
