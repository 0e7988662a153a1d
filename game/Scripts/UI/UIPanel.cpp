/*
 * Links a panel to its managers, shows and hides it, and offers text helpers that walk two lists
 * side by side. Initialize has to run before PopulateTexts, which takes the hub from it and leaves
 * the texts as they are when there is none.
 */
#include "game/Scripts/UI/UIPanel.h"

#include <algorithm>

#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Tools/Utilities.h"

namespace PelliquinStudio::Scripts {

Scripts::UIManager* UIPanel::GetUIManager() const { return _uiManager.Get(); }

void UIPanel::Initialize(Scripts::UIManager* uiManager) {
    _uiManager = Engine::Ref<Scripts::UIManager>(uiManager);
    SetGameManager(uiManager ? uiManager->GetGameManager() : nullptr);
}

void UIPanel::ShowPanel() {
    // The object is activated before its canvas group opens, since an inactive object is not drawn
    // however open its group is.
    if (Engine::GameObject* go = gameObject()) go->SetActive(true);
    Tools::Utilities::Open(CanvasGroup());
}

void UIPanel::HidePanel() { Tools::Utilities::Close(CanvasGroup()); }

void UIPanel::PopulateTexts(const std::vector<Engine::Text*>& textList, const std::vector<std::string>& keyList) const {
    const GameManager* hub = GetGameManager();
    if (!hub) return;
    // The shorter list sets the limit: three texts with two keys fill the first two, and the third
    // keeps its content.
    const size_t count = std::min(textList.size(), keyList.size());
    for (size_t i = 0; i < count; ++i) {
        if (!textList[i] || keyList[i].empty()) continue;
        hub->ApplyLocalizedText(textList[i], keyList[i]);
    }
}

void UIPanel::LeanToRightText(const std::vector<Engine::Text*>& texts, const std::vector<Engine::TextAnchor>& leftToRight,
                              const std::vector<Engine::TextAnchor>& rightToLeft) const {
    // The language is read at the time of the call, so alignment follows a later language change
    // only if this is called again.
    const std::vector<Engine::TextAnchor>& anchors =
        Tools::Utilities::IsRightToLeft(LocalizationManager::GetActiveLanguageCode()) ? rightToLeft : leftToRight;
    const size_t count = std::min(texts.size(), anchors.size());
    for (size_t i = 0; i < count; ++i)
        if (texts[i]) texts[i]->alignment = anchors[i];
}

void UIPanel::ChangeTextFont(const std::shared_ptr<Engine::Font>& newFont) const {
    for (Engine::Text* text : GetComponentsInChildren<Engine::Text>()) text->font = newFont;
}

}  // namespace PelliquinStudio::Scripts
