#pragma once
// Whether a chapter's popup was shown (or passed) in this run; kept in memory only.
#include "engine/core/Reflect.h"

namespace PelliquinStudio::TriviaQuizSystem {

struct RevealData {
    bool isRevealed = false;
    int _popupLevelIndex = 0;

    int GetPopupLevelIndex() const { return _popupLevelIndex; }
    void SetPopupLevelIndex(int index) { _popupLevelIndex = index; }

    void Reflect(Engine::Visitor& v) {
        v.Field("isRevealed", isRevealed);
        v.Field("_popupLevelIndex", _popupLevelIndex);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
