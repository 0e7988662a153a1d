#pragma once
// The game's remote values ("Config/RemoteConfigAdmost"): remote configuration writes every
// marked field from its key during start-up; the shipped file carries the defaults. The game
// reads its values only through RemoteConfigManager's copy.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Data {

class RemoteConfigAdmost {
public:
    static constexpr std::string_view kConfigName = "RemoteConfigAdmost";
    // The load hook that registers the shipped asset with remote configuration.
    static constexpr const char* kRegisterHook = "RemoteConfigAdmost.RegisterRemote";

    std::string LevelOrderJson;
    std::string BossLevelOrderJson;
    bool IsMaskEnabled = false;
    bool IsHardLevelsActive = false;
    double NotificationDelayTime = 0;
    bool HardLevelWithRewarded = false;
    int32_t RateUsRequestedLevel = 0;
    std::string NotificationTextJson;
    double LevelOrderJsonIndex = 0;
    int32_t HardLevelOrderJsonIndex = 0;
    int32_t CrossPromoVideoLevelsIndex = 0;
    int32_t CrossPromoHalfPageLevelsIndex = 0;
    int32_t CapFirst50 = 0;
    int32_t CapAfter50 = 0;
    int32_t CapAfter100 = 0;
    std::string EventLevelsJson;
    bool DecisionLevelIntersEnabled = false;
    bool GadsmeEnabled = false;

    // The shipped asset, registered with remote configuration (one instance for the module and
    // the game: the resources cache keeps it).
    static void RegisterRemote();

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        v.Field("LevelOrderJson", LevelOrderJson, RemoteSetting{"LevelOrderJson"});
        v.Field("BossLevelOrderJson", BossLevelOrderJson, RemoteSetting{"BossLevelOrderJson"});
        v.Field("IsMaskEnabled", IsMaskEnabled, RemoteSetting{"IsMaskEnabled"});
        v.Field("IsHardLevelsActive", IsHardLevelsActive, RemoteSetting{"IsHardLevelsActive"});
        v.Field("NotificationDelayTime", NotificationDelayTime, RemoteSetting{"NotificationDelayTime"});
        v.Field("HardLevelWithRewarded", HardLevelWithRewarded, RemoteSetting{"HardLevelWithRewarded"});
        v.Field("RateUsRequestedLevel", RateUsRequestedLevel, RemoteSetting{"RateUsRequestedLevel"});
        v.Field("NotificationTextJson", NotificationTextJson, RemoteSetting{"NotificationText"});
        v.Field("LevelOrderJsonIndex", LevelOrderJsonIndex, RemoteSetting{"LevelOrderJsonIndex"});
        v.Field("HardLevelOrderJsonIndex", HardLevelOrderJsonIndex, RemoteSetting{"HardLevelOrderJsonIndex"});
        v.Field("CrossPromoVideoLevelsIndex", CrossPromoVideoLevelsIndex, RemoteSetting{"crossPromoVideoLevels"});
        v.Field("CrossPromoHalfPageLevelsIndex", CrossPromoHalfPageLevelsIndex, RemoteSetting{"crossPromoHalfPageLevels"});
        v.Field("CapFirst50", CapFirst50, RemoteSetting{"capFirst50"});
        v.Field("CapAfter50", CapAfter50, RemoteSetting{"capAfter50"});
        v.Field("CapAfter100", CapAfter100, RemoteSetting{"capAfter100"});
        v.Field("EventLevelsJson", EventLevelsJson, RemoteSetting{"EventLevelJson"});
        v.Field("DecisionLevelIntersEnabled", DecisionLevelIntersEnabled, RemoteSetting{"DecisionLevelIntersEnabled"});
        v.Field("GadsmeEnabled", GadsmeEnabled, RemoteSetting{"GadsmeEnabled"});
    }
};

}  // namespace PelliquinStudio::Scripts::Data
