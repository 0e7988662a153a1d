/*
 * Sets the opacity of the info line's canvas group through a zero-length tween owned by the
 * handler, and skips a missing group.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/UiTweens.h"

namespace PelliquinStudio::TriviaQuizSystem {

void TriviaQuizControllerInfoHandler::ControlCanvasGroup(float alpha) {
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    Engine::DOTween::Sequence().Append(Engine::DOFade(group, alpha, 0)).SetTarget(this);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
