/*
 * Carries a lens of the placed level to the hinted point with one drag that ends in a hold. A
 * single Act call hands over the whole gesture, and while that lens is held further calls do
 * nothing.
 */
#include "app/autoplay/XrayStrategy.h"

#include "app/autoplay/PathStrategy.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"

namespace App::Autoplay {

std::optional<std::string> XrayStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    using PelliquinStudio::Scripts::GameManager;
    using PelliquinStudio::Scripts::LevelManager;
    const PelliquinStudio::Scripts::LevelBehaviour* level = LevelManager::PlacedLevel(GameManager::Instance());
    if (!level) return std::nullopt;
    // Any lens on screen shows every hidden object.
    const XrayTriggerUtility* lens = level->GetComponentInChildren<XrayTriggerUtility>();
    if (!lens || lens->IsHolding()) return std::nullopt;
    const Engine::Vector2 from = Path::Screen(lens->transform()->position());
    // The finger stops short by the lens's offset: for a hint at height 5 and an offset of 2 it
    // goes to 3, which puts the lens at 5. The subtraction is done before the conversion to screen
    // coordinates.
    const Engine::Vector2 to = Path::Screen(hint.Hint.OnePositionHintPosition - lens->Offset());
    input.Drag(Path::Carry(from, to, kCarryFrames, kHoldFrames));
    return "hold the lens from " + Path::Text(from) + " at " + Path::Text(to);
}

}  // namespace App::Autoplay
