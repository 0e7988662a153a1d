#pragma once
// A step's skeleton animations, each an index into the character's animation list (-1: none).
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

struct StepData {
    int startIndex = -1;
    int idleIndex = -1;
    int failIndex = -1;
    int successIndex = -1;
    int rewardIndex = -1;

    friend bool operator==(const StepData&, const StepData&) = default;

    void Reflect(Engine::Visitor& v) {
        v.Field("startIndex", startIndex);
        v.Field("idleIndex", idleIndex);
        v.Field("failIndex", failIndex);
        v.Field("successIndex", successIndex);
        v.Field("rewardIndex", rewardIndex);
    }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
