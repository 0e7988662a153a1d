#pragma once
// Base of the main game's panels: shown and hidden through its canvas group, initialized by the
// UI manager, and the shared text filling with its right-to-left and Thai rules. A panel with
// texts overrides ChangeTextLanguage: it unsubscribes itself from the language signal, fills
// its texts with PopulateTexts and subscribes itself again, so one subscription remains.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class UIManager;

class UIPanel : public CustomBehaviour {
public:
    using CustomBehaviour::Initialize;
    Scripts::UIManager* GetUIManager() const;

    // Stores the manager, and its hub as the panel's own. Overrides call this first.
    virtual void Initialize(Scripts::UIManager* uiManager);
    // Activates the panel object and opens its canvas group.
    virtual void ShowPanel();
    // Closes the canvas group; the object stays active.
    virtual void HidePanel();
    virtual void ChangeTextLanguage() {}

    // For each index: a null text or an empty key is passed over; otherwise the key's text,
    // shaped for "ar" and "he", in the Thai font for "th" and the game font otherwise.
    void PopulateTexts(const std::vector<Engine::Text*>& textList, const std::vector<std::string>& keyList) const;
    // Each text takes its right-to-left anchor for "ar" and "he", else its left-to-right one.
    void LeanToRightText(const std::vector<Engine::Text*>& texts, const std::vector<Engine::TextAnchor>& leftToRight,
                         const std::vector<Engine::TextAnchor>& rightToLeft) const;
    // Every active text under the panel object takes the font.
    void ChangeTextFont(const std::shared_ptr<Engine::Font>& newFont) const;

private:
    Engine::Ref<Scripts::UIManager> _uiManager;
};

}  // namespace PelliquinStudio::Scripts
