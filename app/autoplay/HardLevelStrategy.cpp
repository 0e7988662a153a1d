#include "app/autoplay/HardLevelStrategy.h"

#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts;

LevelManager* Levels() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->LevelManager.Get() : nullptr;
}

}  // namespace

bool HardLevelStrategy::IsOffered(int advancedLevelNumber, bool hardLevelsActive) {
    return hardLevelsActive && advancedLevelNumber % 10 == 1 && advancedLevelNumber > 1 &&
           advancedLevelNumber <= 101;
}

std::optional<std::string> HardLevelStrategy::AtLevelEnd() {
    LevelManager* levels = Levels();
    const LevelBehaviour* level = LevelManager::PlacedLevel(GameManager::Instance());
    if (_hardLevelsLeft <= 0 || !levels || !level || level->IsSpecialLevel() || level->IsBossLevel())
        return std::nullopt;
    const GameManager* hub = GameManager::Instance();
    const RemoteConfigManager* remote = hub ? hub->RemoteConfigManager.Get() : nullptr;
    if (!IsOffered(Data::PlayerData::CurrentLevelId(), remote && remote->IsHardLevelsActive))
        return std::nullopt;
    // What the level end's hard-level offer calls; the level-end screen is not built yet.
    levels->BossLevelSelected(false);
    --_hardLevelsLeft;
    _waitFrames = 1;
    return std::string("hard level: offer taken");
}

bool HardLevelStrategy::Holds() {
    if (_waitFrames == 0) return false;
    const LevelBehaviour* level = LevelManager::PlacedLevel(GameManager::Instance());
    if (level && level->IsBossLevel() && !level->IsLevelCompleted()) {
        _waitFrames = 0;
        return false;
    }
    if (++_waitFrames > kMaxWaitFrames) {
        _waitFrames = 0;
        _goOn = true;
        return false;
    }
    return true;
}

std::optional<std::string> HardLevelStrategy::Act(Engine::InputSimulator&) {
    if (!_goOn) return std::nullopt;
    _goOn = false;
    LevelManager* levels = Levels();
    if (!levels) return std::nullopt;
    levels->ContinueToNextLevel();
    return std::string("hard level: none came; continue");
}

}  // namespace App::Autoplay
