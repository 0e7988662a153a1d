/*
 * Keeps hint counts in the inventory, under the id HintItemId returns, while the free-hint flag
 * lives in the settings store. Initialize passes any older count through AddHint, so listeners
 * hear of it too.
 */
#include "game/Scripts/Controllers/HintUtilityController.h"

#include "engine/core/Log.h"
#include "game/Scripts/Data/PlayerData.h"
#include "publisher/inventory/Drumlet.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::DrumletModule::Drumlet;

// Without an assigned item the id is empty, which avoids dereferencing null.
std::string HintUtilityController::HintItemId() const { return _hintItem ? _hintItem->id : std::string(); }

void HintUtilityController::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    const int legacy = Data::PlayerData::HintCount();
    // With 3 stored, AddHint(3) runs first; zeroing after success keeps the next start from adding
    // them again.
    if (legacy > 0 && AddHint(legacy)) Data::PlayerData::HintCount(0);
}

bool HintUtilityController::IsHintExist() const { return Drumlet::GetOwnedQuantity(HintItemId()) > 0; }

int HintUtilityController::GetOwnedHintCount() const {
    const int count = Drumlet::GetOwnedQuantity(HintItemId());
    Engine::Log::Info(std::to_string(count), this);
    return count;
}

bool HintUtilityController::IsHintFree() const { return Data::PlayerData::IsFreeHintActive() != 0; }

bool HintUtilityController::AddHint(int count) {
    const bool taken = Drumlet::AddItem(HintItemId(), count);
    OnHintCountChanged.Raise();
    return taken;
}

void HintUtilityController::ActivateFreeHint() { Data::PlayerData::IsFreeHintActive(1); }

}  // namespace PelliquinStudio::Scripts
