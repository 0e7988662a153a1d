/*
 * Takes hard-level offers while its budget lasts. A successful tap in Act spends one offer and
 * starts the frame count, which Holds then runs until an unfinished hard level is in play or the
 * limit is reached.
 */
#include "app/autoplay/HardLevelStrategy.h"

#include "app/autoplay/TapStrategy.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/BossLevelOfferPanel.h"
#include "game/Scripts/UI/FinishPanel.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts;

// The offer's play control: its button bound to the level flow's hard-level choice.
const CustomButton* PlayControl() {
    // A missing link in this chain gives null, as does an offer that isn't on screen.
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    const FinishPanel* panel = ui ? ui->finishPanel.Get() : nullptr;
    const BossLevelOfferPanel* offer = panel ? panel->_bossLevelOfferPanel.Get() : nullptr;
    if (!offer || !offer->gameObject()->activeInHierarchy()) return nullptr;
    for (const CustomButton* button : offer->GetComponentsInChildren<CustomButton>())
        for (const auto& call : button->onClick.persistentCalls)
            if (call.methodName == "BossLevelSelected") return button;
    return nullptr;
}

bool HardLevelPlaced() {
    GameManager* hub = GameManager::Instance();
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    const LevelBehaviour* level = LevelManager::PlacedLevel(hub);
    // A completed hard level doesn't count, so one just finished can't end the wait for the next.
    return levels && level && levels->PlacedLevelType() == LevelType::HardLevel && !level->IsLevelCompleted();
}

}  // namespace

std::optional<std::string> HardLevelStrategy::Act(Engine::InputSimulator& input) {
    if (_hardLevelsLeft <= 0) return std::nullopt;
    const std::optional<std::string> tap = TapStrategy::TapControl(PlayControl(), input);
    if (!tap) return std::nullopt;
    // The offer is spent at the tap, even if no hard level follows.
    --_hardLevelsLeft;
    _waitFrames = 1;
    return "hard level: offer taken (" + *tap + ")";
}

bool HardLevelStrategy::Holds() {
    if (_waitFrames == 0) return false;
    // Zero means not waiting. Counting starts at 1, so with a limit of 3600 the 3600th call makes
    // 3601 and ends the wait.
    if (HardLevelPlaced() || ++_waitFrames > kMaxWaitFrames) _waitFrames = 0;
    return _waitFrames > 0;
}

}  // namespace App::Autoplay
