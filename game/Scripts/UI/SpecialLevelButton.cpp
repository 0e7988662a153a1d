/*
 * Turns the special-level badge and its animation on or off together.
 */
#include "game/Scripts/UI/SpecialLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace PelliquinStudio::Scripts {

void SpecialLevelButton::SetNotification(bool isActive) {
    if (Engine::Image* badge = _notificationImage.Get()) badge->gameObject()->SetActive(isActive);
    if (Engine::Animator* animator = _animator.Get()) animator->SetEnabled(isActive);
    // Reset after the animator is disabled, so a running animation cannot overwrite the upright
    // pose.
    if (!isActive) transform()->SetLocalEulerAngles({0, 0, 0});
}

}  // namespace PelliquinStudio::Scripts
