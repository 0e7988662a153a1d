/*
 * Fades an answer's background and text to the colours that fit its toggle's state.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/ToggleColorChanger.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/UiTweens.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

void ToggleColorChanger::OnValueChanged(bool isOn) {
    // Stops the tweens targeted at this component, so a quick second change does not compete with
    // the first over the same colour.
    Engine::DOTween::Kill(this);
    Engine::Color backgroundColor = offBgColor;
    Engine::Color textColor = offTextColor;
    if (isOn) {
        const TriviaQuizToggle* answer = GetComponent<TriviaQuizToggle>();
        // Correctness is read at the moment of the change; with no TriviaQuizToggle on the object,
        // the wrong colour is used.
        _onBgColor = answer && answer->CorrectToggle() ? correctBgColor : wrongBgColor;
        backgroundColor = _onBgColor;
        textColor = onTextColor;
    }
    if (Engine::Image* image = background.Get()) Engine::DOColor(image, backgroundColor, kDuration).SetTarget(this);
    if (TextHandler* text = textHandler.Get()) text->ToggleTextColorChanged(textColor, this);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
