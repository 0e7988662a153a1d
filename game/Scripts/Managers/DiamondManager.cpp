/*
 * Stores the diamond total in the settings store and announces it through the event hub. The
 * animation is a separate path: the hub's add signal reaches PlayAnimations, which forwards it to
 * the panel and leaves the total alone. Initialize has to run before PlayAnimations or
 * ShowDiamondPanel can reach the panel.
 */
#include "game/Scripts/Managers/DiamondManager.h"

#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/DiamondPanel.h"

namespace PelliquinStudio::Scripts {

void DiamondManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (Scripts::EventManager* events = gameManager ? gameManager->EventManager.Get() : nullptr)
        events->OnAddDiamond.Add(this, &DiamondManager::PlayAnimations);
    Scripts::UIManager* ui = gameManager ? gameManager->UIManager.Get() : nullptr;
    diamondPanel = ui ? ui->diamondPanel : Engine::Ref<DiamondPanel>();
}

void DiamondManager::OnDestroy() {
    const GameManager* hub = GetGameManager();
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr)
        events->OnAddDiamond.Remove(this, &DiamondManager::PlayAnimations);
}

void DiamondManager::PlayAnimations(int value, bool withTextAnim, bool withIconAnim) {
    if (DiamondPanel* panel = diamondPanel.Get()) panel->PlayAnimation(value, withTextAnim, withIconAnim);
}

// With 10 stored, adding 5 calls SetTotalAmount(15); a negative amount lowers the total.
void DiamondManager::AddDiamond(int amount) { SetTotalAmount(DiamondAmount() + amount); }

void DiamondManager::SetTotalAmount(int amount) {
    DiamondAmount(amount);
    const GameManager* hub = GetGameManager();
    // The count is already stored here, so a listener that reads DiamondAmount sees the new total.
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr) events->ChangeDiamondAmount(amount);
}

void DiamondManager::ShowDiamondPanel() {
    if (DiamondPanel* panel = diamondPanel.Get()) panel->ShowPanel();
}

}  // namespace PelliquinStudio::Scripts
