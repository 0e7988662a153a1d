/*
 * Fills the manager's public fields from one shared asset, letting a non-empty text from the
 * Firebase client win over the asset where a key exists for it. Initialize runs FetchRemote, which
 * copies the asset field by field and calls the three AB methods between the copies; each builds
 * its key from a prefix and an index and asks the client for the text. The order matters because
 * two of those methods read an index that was copied just before. The decision levels are told to
 * rebuild last, and the debug listener added on the way is taken off again in OnDestroy.
 */
#include "game/Scripts/Managers/RemoteConfigManager.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"

namespace PelliquinStudio::Scripts {

namespace {

// The client's current text of a key; empty for a key it does not know.
std::string RemoteText(const std::string& key) { return Platform::Sdk::FirebaseRemoteConfig::Instance().GetString(key); }

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// The index is a double, and std::to_string on a double would turn 2 into "2.000000", which is a
// different key. Whole values therefore go through long long: 2.0 gives "LevelOrder_2". The 1e15
// limit keeps the cast in range and the value exact.
std::string RemoteConfigManager::LevelOrderKey(double index) {
    if (std::isfinite(index) && index == std::floor(index) && std::fabs(index) < 1e15)
        return kLevelOrderPrefix + std::to_string(static_cast<long long>(index));
    // Fractions take the shortest text that reads back as the same number, so 1.5 gives
    // "LevelOrder_1.5". The result is not null-terminated, hence the string built from the two
    // pointers.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, index);
    return kLevelOrderPrefix + (error == std::errc() ? std::string(buffer, end) : std::to_string(index));
}

void RemoteConfigManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    FetchRemote();
}

void RemoteConfigManager::FetchRemote() {
    // An asset that is already set is kept; loading is only the fallback.
    if (!_remoteConfigAdmost) _remoteConfigAdmost = Engine::Resources::LoadConfig<Data::RemoteConfigAdmost>();
    if (!_remoteConfigAdmost) {
        // The defaults of the fields stand; the level flow then plays level N as file N.
        Engine::Log::Error("RemoteConfigManager: the game's remote values are missing", this);
        // An empty asset stands in from here on, so the AB methods can dereference the pointer
        // without a check.
        _remoteConfigAdmost = std::make_shared<Data::RemoteConfigAdmost>();
    }
    const Data::RemoteConfigAdmost& asset = *_remoteConfigAdmost;
    IsMaskEnabled = asset.IsMaskEnabled;
    GadsmeEnabled = asset.GadsmeEnabled;
    LevelOrderJsonIndex = asset.LevelOrderJsonIndex;
    DecisionLevelIntersEnabled = asset.DecisionLevelIntersEnabled;
    // Needs LevelOrderJsonIndex from the asset already in place, since the key is built from the
    // field. HardLevelOrderAB depends on HardLevelOrderJsonIndex in the same way.
    LevelOrderAB();
    HardLevelOrderJsonIndex = asset.HardLevelOrderJsonIndex;
    EventLevelsJson = asset.EventLevelsJson;
    HardLevelOrderAB();
    CrossPromoAB();
    IsHardLevelsActive = asset.IsHardLevelsActive;
    NotificationDelayTime = asset.NotificationDelayTime;
    HardLevelWithRewarded = asset.HardLevelWithRewarded;
    RateUsPanelRequestedLevel = asset.RateUsRequestedLevel;
    NotificationTextJson = asset.NotificationTextJson;
    CapFirst50 = asset.CapFirst50;
    CapAfter50 = asset.CapAfter50;
    CapAfter100 = asset.CapAfter100;
    DebugOptions::OnRequestLogRemoteValues().Add(this, &RemoteConfigManager::TestDebugCo);
    // The decision levels rebuild their offer list from their remote text.
    GameManager* hub = GetGameManager();
    if (auto* decisions = hub ? hub->DecisionLevelsManager.Get() : nullptr) decisions->StringToJson();
}

// An empty answer covers both an unknown key and a key with no text; either way the asset's own
// order is used.
void RemoteConfigManager::LevelOrderAB() {
    const std::string key = LevelOrderKey(LevelOrderJsonIndex);
    Engine::Log::Info(std::string(kSelectedLevelOrder) + key, this);
    const std::string remote = RemoteText(key);
    LevelOrderJson = !remote.empty() ? remote : _remoteConfigAdmost->LevelOrderJson;
}

void RemoteConfigManager::HardLevelOrderAB() {
    const std::string remote = RemoteText(kHardLevelOrderPrefix + std::to_string(HardLevelOrderJsonIndex));
    BossLevelOrderJson = !remote.empty() ? remote : _remoteConfigAdmost->BossLevelOrderJson;
}

// Both indexes come straight from the asset. An empty answer leaves the optional as it was, so a
// list that was never delivered stays distinct from a delivered one.
void RemoteConfigManager::CrossPromoAB() {
    const std::string video = RemoteText(kCrossPromoVideoPrefix + std::to_string(_remoteConfigAdmost->CrossPromoVideoLevelsIndex));
    if (!video.empty()) CrossPromoRequestedLevels = video;
    const std::string halfPage =
        RemoteText(kCrossPromoHalfPagePrefix + std::to_string(_remoteConfigAdmost->CrossPromoHalfPageLevelsIndex));
    if (!halfPage.empty()) LevelsToRequestHalfPageCrossPromo = halfPage;
}

void RemoteConfigManager::TestDebugCo() {
    Engine::Log::Warning("CrossPromoRequestedLevelJson : " + CrossPromoRequestedLevels.value_or(""), this);
    Engine::Log::Warning("LevelsToRequestedPageCrossPromoJson : " + LevelsToRequestHalfPageCrossPromo.value_or(""), this);
    Engine::Log::Warning("HardLevelWithRewarded: " + BoolText(HardLevelWithRewarded), this);
    Engine::Log::Warning("RateUsRequestedLevel: " + std::to_string(RateUsPanelRequestedLevel), this);
}

void RemoteConfigManager::OnDestroy() { DebugOptions::OnRequestLogRemoteValues().Remove(this, &RemoteConfigManager::TestDebugCo); }

}  // namespace PelliquinStudio::Scripts
