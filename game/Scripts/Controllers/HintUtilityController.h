#pragma once
// Hint accounting. Hints are unlimited: every hint asked for on a running level is granted and
// nothing is taken from any stock. The stock is the inventory's hint item: the controller adds
// to it (the timed event's reward), moves the hint count earlier versions kept in the settings
// store into it, and says when hints were added. Main thread.
#include <memory>

#include "engine/core/Event.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "publisher/inventory/Item.h"

namespace PelliquinStudio::Scripts {

class HintUtilityController : public CustomBehaviour {
    PQ_COMPONENT(HintUtilityController)
public:
    // The inventory's counted hint item.
    std::shared_ptr<OrvendellGames::DrumletModule::Item> _hintItem;
    // Hints were added; the HUD refreshes its hint button.
    Engine::Event<> OnHintCountChanged;

    using CustomBehaviour::Initialize;
    // Then moves a legacy hint count into the inventory; the count is zeroed only once the
    // inventory took the items, so an early start keeps it for the next one.
    void Initialize(GameManager* gameManager) override;
    bool IsHintExist() const;
    // Also written to the log.
    int GetOwnedHintCount() const;
    bool IsHintFree() const;
    // One granted hint; hints are unlimited, so the stock stays as it is.
    void HintUsed() {}
    // Adds hint items and says so (also when the inventory refused them); true when it took them.
    bool AddHint(int count);
    void ActivateFreeHint();

    void Reflect(Engine::Visitor& v) override { v.Field("_hintItem", _hintItem); }

private:
    std::string HintItemId() const;
};

}  // namespace PelliquinStudio::Scripts
