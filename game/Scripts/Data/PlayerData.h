#pragma once
// The game's own settings and progress, each property one settings-store key named exactly as
// the property: reading gives the stored value or the property's default (and stores nothing),
// writing stores at once. Flags are integers, 0 off and 1 on. Callers read, change and write
// back themselves. Distinct from the framework's encrypted player data, which the game never
// touches. Main thread.
//   PlayerData::CurrentLevelId(PlayerData::CurrentLevelId() + 1);
#include <cstdint>
#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace PelliquinStudio::Scripts::Data {

#define PQ_PLAYER_DATA_INT(Name, Default)                                                  \
    static int32_t Name() { return Engine::PlayerPrefs::GetInt(#Name, Default); }          \
    static void Name(int32_t value) { Engine::PlayerPrefs::SetInt(#Name, value); }
#define PQ_PLAYER_DATA_FLOAT(Name, Default)                                                \
    static float Name() { return Engine::PlayerPrefs::GetFloat(#Name, Default); }          \
    static void Name(float value) { Engine::PlayerPrefs::SetFloat(#Name, value); }
#define PQ_PLAYER_DATA_STRING(Name)                                                        \
    static std::string Name() { return Engine::PlayerPrefs::GetString(#Name, ""); }        \
    static void Name(const std::string& value) { Engine::PlayerPrefs::SetString(#Name, value); }

class PlayerData {
public:
    PlayerData() = delete;

    // The 1-based number of the next main-series level.
    PQ_PLAYER_DATA_INT(CurrentLevelId, 1)
    PQ_PLAYER_DATA_INT(FirstSession, 1)
    PQ_PLAYER_DATA_INT(IsFirstSession, 1)
    PQ_PLAYER_DATA_INT(IsSoundEnabled, 1)
    PQ_PLAYER_DATA_INT(IsMusicEnabled, 1)
    PQ_PLAYER_DATA_INT(IsVoiceOverSfxEnabled, 1)
    PQ_PLAYER_DATA_INT(IsHapticsEnabled, 1)
    PQ_PLAYER_DATA_INT(PADPackIndex, 1)
    PQ_PLAYER_DATA_STRING(SpecialLevelDatas)
    PQ_PLAYER_DATA_INT(InBossLevel, 0)
    PQ_PLAYER_DATA_INT(HintCount, 0)
    PQ_PLAYER_DATA_INT(IsFreeHintActive, 0)
    PQ_PLAYER_DATA_INT(IsSpecialLevelNotificationActive, 0)
    PQ_PLAYER_DATA_INT(SpecialLevelNotifCloseCap, 0)
    PQ_PLAYER_DATA_INT(WatchedRewardedCount, 0)
    // The key keeps its shipped spelling.
    PQ_PLAYER_DATA_INT(WatchedInterstatialCount, 0)
    PQ_PLAYER_DATA_INT(IsGameCompleted, 0)
    PQ_PLAYER_DATA_FLOAT(PlayTimeSecond, 0.0f)
    PQ_PLAYER_DATA_STRING(InitialDate)
    PQ_PLAYER_DATA_INT(IsNotificationSet, 0)
};

#undef PQ_PLAYER_DATA_INT
#undef PQ_PLAYER_DATA_FLOAT
#undef PQ_PLAYER_DATA_STRING

}  // namespace PelliquinStudio::Scripts::Data
