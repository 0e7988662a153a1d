/*
 * Supplies the pass phrase that stores encrypt under, taking an override held in memory before the
 * one in the shipped settings. Both paths to the override go through one mutex.
 */
#include "publisher/framework/HollinSettings.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace OrvendellGames::HollinModule {

namespace {
std::mutex overrideMutex;
std::string overrideValue;
}  // namespace

std::optional<std::string> HollinSettings::PassPhrase() {
    {
        // The lock covers just the copy of the override and is released before the asset is
        // loaded.
        std::lock_guard lock(overrideMutex);
        if (!overrideValue.empty()) return overrideValue;
    }
    const auto settings = Engine::Resources::LoadConfig<HollinSettings>();
    if (!settings || settings->passPhrase.empty()) {
        Engine::Log::Error("Hollin: no store pass phrase (Config/HollinSettings is missing or empty)");
        return std::nullopt;
    }
    return settings->passPhrase;
}

void HollinSettings::OverridePassPhrase(std::string passPhrase) {
    std::lock_guard lock(overrideMutex);
    overrideValue = std::move(passPhrase);
}

void HollinSettings::ResetForTests() { OverridePassPhrase({}); }

}  // namespace OrvendellGames::HollinModule
