#pragma once
// A main-series level whose decision-level offer counts as taken in this run; memory only.
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

struct RevealData {
    int popupLevelIndex = 0;

    RevealData() = default;
    explicit RevealData(int level) : popupLevelIndex(level) {}
    friend bool operator==(const RevealData&, const RevealData&) = default;

    void Reflect(Engine::Visitor& v) { v.Field("popupLevelIndex", popupLevelIndex); }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
