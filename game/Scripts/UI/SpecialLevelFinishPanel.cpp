/*
 * Builds this screen's chapter cards once, in Initialize, and refills those same cards at each
 * call of PopulateView. Both steps read the progress store through the panel's hub. The two texts
 * are filled at start and again on each language change, by way of ChangeTextLanguage.
 */
#include "game/Scripts/UI/SpecialLevelFinishPanel.h"

#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/SpecialLevelCards.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/PanelLanguage.h"

namespace PelliquinStudio::Scripts {

void SpecialLevelFinishPanel::Initialize(Scripts::UIManager* uiManager) {
    // Has to come first: the base stores the hub that GetGameManager hands to the card steps
    // below.
    UIPanel::Initialize(uiManager);
    // Its cards start chapters through the chapter list, which also closes on a press.
    SpecialLevelPanel* list = uiManager ? uiManager->SpecialLevelPanel.Get() : nullptr;
    _specialLevelPanelElements = SpecialLevelCards::Create(_specialLevelPanelElementTemplate, _specialLevelPanelElementsParent.Get(),
                                                           list, SpecialLevelCards::Store(GetGameManager()), this);
    ListenToLanguage(this, &SpecialLevelFinishPanel::ChangeTextLanguage, true);
    // Fills the texts at once instead of waiting for a language change; it also drops and renews
    // the subscription made just above.
    ChangeTextLanguage();
    PopulateView();
}

void SpecialLevelFinishPanel::PopulateView() {
    SpecialLevelCards::Populate(_specialLevelPanelElements, SpecialLevelCards::Store(GetGameManager()), SpecialLevelCards::Screen::ChapterFinished, this);
}

void SpecialLevelFinishPanel::ChangeTextLanguage() {
    ListenToLanguage(this, &SpecialLevelFinishPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    // Texts and keys pair by position, so both lists must keep the same order.
    PopulateTexts({_congratsText.Get(), _otherSpecialLevelText.Get()}, {kCongratsKey, kOtherSpecialLevelsKey});
    ListenToLanguage(this, &SpecialLevelFinishPanel::ChangeTextLanguage, true);
}

}  // namespace PelliquinStudio::Scripts
