#include "game/Scripts/Managers/UIManager.h"

#include <initializer_list>

namespace PelliquinStudio::Scripts {

void UIManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    UIPanels.clear();
    for (UIPanel* panel : PanelsInOrder()) UIPanels.emplace_back(panel);
    for (const auto& entry : UIPanels) {
        UIPanel* panel = entry.Get();
        if (!panel) continue;
        panel->Initialize(this);
        if (Engine::GameObject* go = panel->gameObject()) go->SetActive(false);
    }
    for (UIPanel* panel : ShownAtStart()) panel->ShowPanel();
}

void UIManager::ChangeFont() {
    for (UIPanel* panel : FontPanels()) panel->ChangeTextFont(NewFont);
}

namespace {
// The panels of a list that exist, in the list's order.
std::vector<UIPanel*> Present(std::initializer_list<UIPanel*> panels) {
    std::vector<UIPanel*> present;
    for (UIPanel* panel : panels)
        if (panel) present.push_back(panel);
    return present;
}
}  // namespace

std::vector<UIPanel*> UIManager::PanelsInOrder() const {
    // Movie, main menu, HUD, diamond, finish, settings, in-game, special level, cross-promotion,
    // language, ads-not-ready, trivia content and timed-event panels, one a line as they are built.
    return Present({
        diamondPanel.Get(),
        SpecialLevelPanel.Get(),
        CrossPromoPanel.Get(),
    });
}

std::vector<UIPanel*> UIManager::ShownAtStart() const {
    // In-game, movie, HUD and timed-event panels join here as they are built.
    return {};
}

std::vector<UIPanel*> UIManager::FontPanels() const {
    // Movie, main menu, HUD, diamond, finish, settings, in-game, special level, cross-promotion,
    // language and ads-not-ready panels, one a line as they are built.
    return Present({
        diamondPanel.Get(),
        SpecialLevelPanel.Get(),
        CrossPromoPanel.Get(),
    });
}

}  // namespace PelliquinStudio::Scripts
