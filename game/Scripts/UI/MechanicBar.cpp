/*
 * Picks the lights to show for a level by asking each one whether it answers to the level's
 * mechanic.
 */
#include "game/Scripts/UI/MechanicBar.h"

#include "game/Tools/TransformTools.h"

namespace PelliquinStudio::Scripts {

bool MechanicBarLight::Answers(MechanicTypes type) const {
    // Without the None check, a light lacking an alternative would answer to None.
    return type == _mechanicType || (_alternativeMechanicType != MechanicTypes::None && type == _alternativeMechanicType);
}

void MechanicBarLight::ToggleLightSprite(bool isActive) { Tools::TransformTools::SetActive(_lightSpriteRenderer.Get(), isActive); }

void MechanicBar::PrepareMechanicBar(Utilities::MechanicType mechanicType) {
    for (const auto& entry : _mechanicBarLights)
        if (MechanicBarLight* light = entry.Get()) Tools::TransformTools::SetActive(light, light->Answers(mechanicType));
}

}  // namespace PelliquinStudio::Scripts
