#pragma once
// The framework's start-up configuration asset ("Config/GameConfig"): the player-data store's
// settings and the start-up sequencer's. The marked fields follow remote configuration.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace OrvendellGames::GameUtilities::Models {

enum class DataType { SettingsStore = 0, PersistentData = 1 };

class GameConfig {
public:
    static constexpr std::string_view kConfigName = "GameConfig";

    std::vector<int32_t> _frameRates{30, 60, 90, 120};  // offered to the configuration tools only
    int32_t TargetFrameRate = 120;                       // set when the game scene may activate
    Models::DataType DataType = Models::DataType::SettingsStore;  // backing of the player-data store
    bool AutoSave = false;                        // its autosave flag
    bool DisableAutoLoadNextSceneOnDebug = false;  // kept for the configuration tools
    int32_t sceneId = 1;                          // build index of the game scene
    bool OpenDebugMenuOnTestDevices = false;
    std::vector<std::string> TestDeviceIds;  // advertising ids of tester devices
    bool IsZelvarInitializationEssential = true;  // the ads step counts when the ads core reports
    bool IsInternetRequiredForCorvith = false;    // offline, notifications are left alone
    std::vector<std::string> CustomProcesses;     // steps the game reports done itself

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        v.Field("_frameRates", _frameRates);
        v.Field("TargetFrameRate", TargetFrameRate);
        v.Field("DataType", DataType);
        v.Field("AutoSave", AutoSave);
        v.Field("DisableAutoLoadNextSceneOnDebug", DisableAutoLoadNextSceneOnDebug);
        v.Field("sceneId", sceneId, RemoteSetting{"gameSceneId"});
        v.Field("OpenDebugMenuOnTestDevices", OpenDebugMenuOnTestDevices, RemoteSetting{"openDebugMenuOnTestDevices"});
        v.Field("TestDeviceIds", TestDeviceIds, RemoteSetting{"gameTestDeviceIds", false, Engine::RemoteParser::Json});
        v.Field("IsZelvarInitializationEssential", IsZelvarInitializationEssential,
                RemoteSetting{"IsZelvarInitializationEssential"});
        v.Field("IsInternetRequiredForCorvith", IsInternetRequiredForCorvith,
                RemoteSetting{"IsInternetRequiredForCorvith"});
        v.Field("CustomProcesses", CustomProcesses);
    }
};

}  // namespace OrvendellGames::GameUtilities::Models

PQ_ENUM_NAMES(OrvendellGames::GameUtilities::Models::DataType, {"SettingsStore", 0}, {"PersistentData", 1});
