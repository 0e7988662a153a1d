#pragma once
// The framework's start-up configuration asset ("Config/GameConfig"). This holds the player-data
// store's settings; the start-up sequencer's own fields belong beside them.
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::GameUtilities::Models {

enum class DataType { SettingsStore = 0, PersistentData = 1 };

class GameConfig {
public:
    static constexpr std::string_view kConfigName = "GameConfig";

    Models::DataType DataType = Models::DataType::SettingsStore;  // backing of the player-data store
    bool AutoSave = false;                        // its autosave flag

    void Reflect(Engine::Visitor& v) {
        v.Field("DataType", DataType);
        v.Field("AutoSave", AutoSave);
    }
};

}  // namespace OrvendellGames::GameUtilities::Models

PQ_ENUM_NAMES(OrvendellGames::GameUtilities::Models::DataType, {"SettingsStore", 0}, {"PersistentData", 1});
