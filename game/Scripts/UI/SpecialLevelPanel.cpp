/*
 * Runs the chapter list from its cards to the progress store: a press, whether it comes from a
 * card or as a named message, ends in SpecialLevelSelected, which passes the id on. Initialize
 * creates the cards before the first PopulateView, and later openings only refill them.
 */
#include "game/Scripts/UI/SpecialLevelPanel.h"

#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/UI/SpecialLevelCards.h"
#include "game/Tools/Utilities.h"
#include "game/Scripts/UI/PanelLanguage.h"

namespace PelliquinStudio::Scripts {

void SpecialLevelPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ListenToLanguage(this, &SpecialLevelPanel::ChangeTextLanguage, true);
    ChangeTextLanguage();
    _specialLevelPanelElements = SpecialLevelCards::Create(_specialLevelPanelElementTemplate, _specialLevelPanelElementsParent.Get(),
                                                           this, SpecialLevelCards::Store(GetGameManager()), this);
    PopulateView();
}

void SpecialLevelPanel::PopulateView() {
    // Raised before the cards are refilled, so a listener that looks at them sees their earlier
    // state. Initialize ends in this method too, so a listener already subscribed also hears it
    // without the list being opened.
    EventManager::RaiseIfHeard(OnSpecialLevelPanelOpened);
    SpecialLevelCards::Populate(_specialLevelPanelElements, SpecialLevelCards::Store(GetGameManager()), SpecialLevelCards::Screen::ChapterList, this);
}

void SpecialLevelPanel::SetScrollViewPosition() {
    // 1 is the top end of the normalized range, 0 the bottom.
    if (Engine::ScrollRect* scroll = _scrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void SpecialLevelPanel::SpecialLevelSelected(int id) {
    if (SpecialLevelManager* store = SpecialLevelCards::Store(GetGameManager())) store->SpecialLevelSelected(id);
}

void SpecialLevelPanel::HidePanel() {
    // The base version only closes the canvas group. The lock taken on opening must go as well, or
    // input would stay dead after the list closes. A card on the chapter-finished screen also ends
    // up here.
    InputController::IsInputDeactivated(false);
    Tools::Utilities::Close(CanvasGroup());
}

void SpecialLevelPanel::ChangeTextLanguage() {
    ListenToLanguage(this, &SpecialLevelPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    PopulateTexts({_headerText.Get()}, {kHeaderKey});
    ListenToLanguage(this, &SpecialLevelPanel::ChangeTextLanguage, true);
}

bool SpecialLevelPanel::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    if (method == kSelectMessage) {
        // An argument of another type gives null here, and the message is then refused without
        // asking the base class.
        const auto* id = std::get_if<int32_t>(&argument);
        if (!id) return false;
        OnClickSpecialLevelSelectButton(*id);
        return true;
    }
    // Monostate stands for a message without an argument; with one, the message goes on to the
    // base class.
    if (method == kHideMessage && std::holds_alternative<std::monostate>(argument)) {
        HidePanel();
        return true;
    }
    return UIPanel::ReceiveMessage(method, argument);
}

}  // namespace PelliquinStudio::Scripts
