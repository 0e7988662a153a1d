#pragma once
// One chapter entry of the level list: the content's data id, the main level from which the
// chapter can be played, and the main level at whose start its popup may appear.
#include <string>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::TriviaQuizSystem {

struct LevelData {
    std::string dataID;
    int levelTargetToUnlock = 0;
    int popupTargetLevel = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("dataID", dataID);
        v.Field("levelTargetToUnlock", levelTargetToUnlock);
        v.Field("popupTargetLevel", popupTargetLevel);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
