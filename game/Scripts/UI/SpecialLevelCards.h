#pragma once
// What the chapter list and the chapter-finished screen share: one card per chapter of the
// chapters asset, made once from the card template, then filled from the chapter's pictures and
// the progress store and put in display order (chapters to play first, highest id on top and
// highlighted; completed chapters last, lowest id first, no longer pressable).
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"

namespace PelliquinStudio::Scripts {

class GameManager;
class SpecialLevelManager;
class SpecialLevelPanel;

namespace SpecialLevelCards {

enum class Screen {
    // The chapter list: list pictures, and every card made plain before the highlight.
    ChapterList,
    // The chapter-finished screen: offer pictures, and a card highlighted earlier stays so.
    ChapterFinished,
};

using Cards = std::vector<Engine::Ref<SpecialLevelPanelElement>>;

// The hub's progress store; none without one.
SpecialLevelManager* Store(const GameManager* hub);

// One card per chapter of the store's asset, under parent (the list's container), card i with id i and the click panel.
Cards Create(const std::shared_ptr<Engine::Prefab>& cardTemplate, Engine::RectTransform* parent, SpecialLevelPanel* clickPanel,
             const SpecialLevelManager* store, const Engine::Object* context);

// Fills every card, then orders them under their parent.
void Populate(const Cards& cards, const SpecialLevelManager* store, Screen screen, const Engine::Object* context);

}  // namespace SpecialLevelCards

}  // namespace PelliquinStudio::Scripts
