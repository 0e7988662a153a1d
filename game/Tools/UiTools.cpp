/*
 * Shows buttons, switches them on or off and forwards event handlers, with the grey material taken
 * from GenericTools.
 */
#include "game/Tools/UiTools.h"

#include <utility>

#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Tools/GenericTools.h"

namespace PelliquinStudio::Tools {

std::shared_ptr<Engine::Material> UiTools::GrayScaleMat() { return GenericTools::GrayScaleMat(); }
std::shared_ptr<Engine::Material> UiTools::SpriteDefault() {
    return Engine::Resources::Load<Engine::Material>(kSpriteDefaultMaterial);
}

void UiTools::Activate(Scripts::CustomButton* customButton) {
    if (customButton && customButton->gameObject()) customButton->gameObject()->SetActive(true);
}

void UiTools::SetState(Scripts::CustomButton* customButton, bool isEnabled) {
    if (!customButton) return;
    customButton->SetEnabled(isEnabled);
    // Null takes the grey material off again. A button without an image still changes its enabled
    // state.
    if (Engine::Image* image = customButton->Image()) image->material = isEnabled ? nullptr : GrayScaleMat();
}

void UiTools::SetStatusOnFiredEvent(Scripts::CustomButton*, const std::function<void(std::function<void(int)>)>& eventManager,
                                    std::function<void(int)> action) {
    // The action is only handed over, and eventManager decides when it runs; with an empty
    // eventManager it is dropped.
    if (eventManager) eventManager(std::move(action));
}

}  // namespace PelliquinStudio::Tools
