#pragma once
// A main-series level number (PlayerData::CurrentLevelId) at whose start a decision level is offered.
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

struct DisplayLevelData {
    int displayIndex = 0;

    DisplayLevelData() = default;
    explicit DisplayLevelData(int index) : displayIndex(index) {}
    friend bool operator==(const DisplayLevelData&, const DisplayLevelData&) = default;

    void Reflect(Engine::Visitor& v) { v.Field("displayIndex", displayIndex); }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
