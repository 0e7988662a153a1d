#pragma once
// The chapter-finished screen inside the level-end panel: after a chapter's third level, while
// other chapters remain, it shows every chapter's card (chapters to play first) with the offer
// pictures; a press starts that chapter through the chapter list. The level-end panel
// initializes it and fills it each time it shows it.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelFinishPanel : public UIPanel {
    PQ_COMPONENT(SpecialLevelFinishPanel)
public:
    static constexpr const char* kCongratsKey = "CONGRATULATIONS";
    static constexpr const char* kOtherSpecialLevelsKey = "OTHER_SPECIAL_LEVELS";

    std::shared_ptr<Engine::Prefab> _specialLevelPanelElementTemplate;
    Engine::Ref<Engine::RectTransform> _specialLevelPanelElementsParent;
    // The cards in creation order: card i has id i.
    std::vector<Engine::Ref<SpecialLevelPanelElement>> _specialLevelPanelElements;
    Engine::Ref<Engine::Text> _congratsText;
    Engine::Ref<Engine::Text> _otherSpecialLevelText;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    // Fills and orders the cards; a card highlighted at an earlier showing stays highlighted.
    void PopulateView();
    void ChangeTextLanguage() override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_specialLevelPanelElementTemplate", _specialLevelPanelElementTemplate);
        v.Field("_specialLevelPanelElementsParent", _specialLevelPanelElementsParent);
        v.Field("_congratsText", _congratsText);
        v.Field("_otherSpecialLevelText", _otherSpecialLevelText);
    }
};

}  // namespace PelliquinStudio::Scripts
