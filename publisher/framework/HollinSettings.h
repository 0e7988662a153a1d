#pragma once
// The storage layer's settings, shipped as "Config/HollinSettings": the one pass phrase every
// store of the app encrypts under. The desktop build may put another value in place.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::HollinModule {

class HollinSettings {
public:
    static constexpr std::string_view kConfigName = "HollinSettings";

    std::string passPhrase;

    void Reflect(Engine::Visitor& v) { v.Field("passPhrase", passPhrase); }

    // The pass phrase in force: the override when one is set, else the shipped asset's; nullopt
    // (logged) when neither gives a non-empty value. Main thread (it may load the asset).
    static std::optional<std::string> PassPhrase();
    // Used instead of the asset from now on (the desktop build's own setting); empty clears it.
    static void OverridePassPhrase(std::string passPhrase);
    static void ResetForTests();
};

}  // namespace OrvendellGames::HollinModule
