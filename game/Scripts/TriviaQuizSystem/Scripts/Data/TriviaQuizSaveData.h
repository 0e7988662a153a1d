#pragma once
// The trivia save document: per chapter data id, the questions counted at its first win (0 from
// its first start on), and whether it was ever won. Keys keep the order they were first added in.
#include <string>

#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"

namespace PelliquinStudio::TriviaQuizSystem {

struct TriviaQuizSaveData {
    Engine::Dictionary<std::string, int> triviaContentData;
    Engine::Dictionary<std::string, bool> triviaIsCompletedData;

    void Reflect(Engine::Visitor& v) {
        v.Field("triviaContentData", triviaContentData);
        v.Field("triviaIsCompletedData", triviaIsCompletedData);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
