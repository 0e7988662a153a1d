#pragma once
// The diamonds: a stored count (settings key "DiamondAmount") and the panel's animations, started
// by the event hub's add signal (EventManager.AddDiamond). Nothing in the game grants or spends
// diamonds yet, so the panel stays inactive and the count at 0 until a caller raises it. Main
// thread.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class DiamondPanel;

class DiamondManager : public CustomBehaviour {
    PQ_COMPONENT(DiamondManager)
public:
    static constexpr const char* kDiamondAmountKey = "DiamondAmount";

    // The UI manager's diamond panel, taken at initialization.
    Engine::Ref<DiamondPanel> diamondPanel;
    // Not driven by code.
    std::vector<int32_t> currentLevelGift;

    // Read and written straight through the settings store.
    static int DiamondAmount() { return Engine::PlayerPrefs::GetInt(kDiamondAmountKey, 0); }
    static void DiamondAmount(int value) { Engine::PlayerPrefs::SetInt(kDiamondAmountKey, value); }

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // The panel's animation with the same arguments.
    void PlayAnimations(int value, bool withTextAnim, bool withIconAnim);
    // Adds to the stored count, then tells the displays the new total.
    void AddDiamond(int amount);
    // Stores the count, then tells the displays.
    void SetTotalAmount(int amount);
    void ShowDiamondPanel();

    void Reflect(Engine::Visitor& v) override { v.Field("currentLevelGift", currentLevelGift); }

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts
