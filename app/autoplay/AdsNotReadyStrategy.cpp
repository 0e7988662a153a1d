/*
 * Closes the notice about ads not being ready by tapping a button on it. Act does nothing until
 * the notice is active and takes touches, then goes through its buttons and taps the first one
 * that a touch at its centre would reach. One tap at most is sent per call.
 */
#include "app/autoplay/AdsNotReadyStrategy.h"

#include <cmath>

#include "app/autoplay/TapStrategy.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"

namespace App::Autoplay {

std::optional<std::string> AdsNotReadyStrategy::Act(Engine::InputSimulator& input) {
    using namespace PelliquinStudio::Scripts;
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    const AdsNotReadyPanel* notice = ui ? ui->AdsNotReadyPanel.Get() : nullptr;
    if (!notice || !notice->gameObject()->activeInHierarchy()) return std::nullopt;
    const Engine::CanvasGroup* group = notice->CanvasGroup();
    // Being active is not enough: while the group does not block raycasts, the notice is not yet,
    // or no longer, a thing to press.
    if (!group || !group->blocksRaycasts) return std::nullopt;
    // Its one control closes it.
    for (const CustomButton* button : notice->GetComponentsInChildren<CustomButton>()) {
        const auto* rect = button->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        const Engine::Vector2 at = rect->ScreenRect().center();
        // A button that is covered or disabled is passed over for the next. When none can be
        // pressed, nothing is reported and a later call tries again.
        if (!TapStrategy::EnabledButtonAt(at)) continue;
        input.Tap(at);
        return "ads not ready: notice closed (tap at (" + std::to_string(std::lround(at.x)) + ", " +
               std::to_string(std::lround(at.y)) + "))";
    }
    return std::nullopt;
}

}  // namespace App::Autoplay
