#pragma once
// The chapter list: one card per chapter, chapters to play first. The HUD's special-level button
// opens it (input locked, shown, scrolled to the top, filled); pressing a card starts that
// chapter's next level through the progress store's selection signal and closes the list.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelPanel : public UIPanel {
    PQ_COMPONENT(SpecialLevelPanel)
public:
    static constexpr const char* kHeaderKey = "SPECIAL_LEVELS";
    static constexpr const char* kSelectMessage = "OnClickSpecialLevelSelectButton";
    static constexpr const char* kHideMessage = "HidePanel";

    // Raised each time the list is filled (the badge hears it).
    Engine::Event<> OnSpecialLevelPanelOpened;
    // The cards in creation order: card i has id i.
    std::vector<Engine::Ref<SpecialLevelPanelElement>> _specialLevelPanelElements;
    std::shared_ptr<Engine::Prefab> _specialLevelPanelElementTemplate;
    // Inside the scroll view; the cards' order under it is the display order.
    Engine::Ref<Engine::RectTransform> _specialLevelPanelElementsParent;
    Engine::Ref<Engine::ScrollRect> _scrollView;
    Engine::Ref<Engine::Text> _headerText;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    // Fills and orders the cards.
    void PopulateView();
    // The list's top.
    void SetScrollViewPosition();
    // Starts the chapter: the progress store raises its selection signal.
    void SpecialLevelSelected(int id);
    void OnClickSpecialLevelSelectButton(int id) { SpecialLevelSelected(id); }
    // Clears the input lock and closes the canvas group; the object stays active.
    void HidePanel() override;
    void ChangeTextLanguage() override;

    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_specialLevelPanelElementTemplate", _specialLevelPanelElementTemplate);
        v.Field("_specialLevelPanelElementsParent", _specialLevelPanelElementsParent);
        v.Field("_scrollView", _scrollView);
        v.Field("_headerText", _headerText);
    }
};

}  // namespace PelliquinStudio::Scripts
