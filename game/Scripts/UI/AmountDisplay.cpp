/*
 * Copies each announced diamond total into the text beside it. Initialize has to run with a hub
 * for totals to arrive, and the text keeps its content until the first one does.
 */
#include "game/Scripts/UI/AmountDisplay.h"

#include "engine/text/Format.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"

namespace PelliquinStudio::Scripts {

void AmountDisplay::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    textComp = Engine::Ref<Engine::Text>(Text());
    if (Scripts::EventManager* events = gameManager ? gameManager->EventManager.Get() : nullptr)
        events->OnChangeDiamondAmount.Add(this, &AmountDisplay::ShowAmount);
}

void AmountDisplay::OnDestroy() {
    const GameManager* hub = GetGameManager();
    // The hub or its event manager may be gone first; then nothing is left to remove.
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr)
        events->OnChangeDiamondAmount.Remove(this, &AmountDisplay::ShowAmount);
}

// Only digits that exist are printed: 42 stays "42", 1234567 becomes "1,234,567".
std::string AmountDisplay::Formatted(int amount) { return Engine::Format("{0:#,#}", amount); }

void AmountDisplay::ShowAmount(int amount) {
    if (Engine::Text* text = textComp.Get()) text->text = Formatted(amount);
}

}  // namespace PelliquinStudio::Scripts
