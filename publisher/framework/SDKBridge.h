#pragma once
// Base of a bridge that starts one outside client library. No configuration check; it always
// needs the internet: started offline it fails with NoInternet (an error line) and starts again,
// late, when the network returns. The bridge's hook (Inject) starts it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/LoadHooks.h"
#include "publisher/framework/InitializationState.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Tinkwell {

template <class TSDKBridge>
class SDKBridge : public InitializationState {
public:
    static TSDKBridge& Instance() { return detail::LazyInstance<TSDKBridge>::Get(); }

    static void Inject() { Instance().Initialize(); }
    // The hook "<type name>.<hookName>" starts the bridge (some bridges name their hook Init).
    static void RegisterHooks(Engine::LoadPhase phase = Engine::LoadPhase::AfterSceneLoad,
                              std::string_view hookName = "Inject") {
        Engine::LoadHooks::Register(
            phase, OrvendellGames::Utilities::TypeName::Of<TSDKBridge>() + "." + std::string(hookName),
            [] { TSDKBridge::Inject(); });
    }

protected:
    // The bridge for callbacks that must not keep it alive.
    std::weak_ptr<TSDKBridge> Self() { return std::static_pointer_cast<TSDKBridge>(Weak().lock()); }

    StartRules Rules() const override {
        StartRules rules;
        rules.InternetRequired = true;
        rules.OfflineLevel = OrvendellGames::Utilities::LogLevel::Error;
        return rules;
    }
};

}  // namespace OrvendellGames::Tinkwell
