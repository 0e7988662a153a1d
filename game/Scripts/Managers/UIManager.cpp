/*
 * Prepares the main panels when the hub starts and hands a new font to those that take it.
 * Initialize collects the panels present in the scene, sets each one up and hides it, and then
 * shows the opening set. The three list methods decide which panels take part and in what order,
 * and they leave out empty references.
 */
#include "game/Scripts/Managers/UIManager.h"

#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"

namespace PelliquinStudio::Scripts {

namespace {

// A panel joins a list when it is in the scene.
template <class P>
void AddIfPresent(std::vector<UIPanel*>& panels, const Engine::Ref<P>& panel) {
    if (P* present = panel.Get()) panels.push_back(present);
}

}  // namespace

void UIManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Clearing first keeps a repeated call from listing panels twice.
    UIPanels.clear();
    for (UIPanel* panel : PanelsInOrder()) UIPanels.emplace_back(panel);
    for (const auto& entry : UIPanels) {
        UIPanel* panel = entry.Get();
        // The reference is resolved again here, so a panel that went away after the list was built
        // is skipped.
        if (!panel) continue;
        panel->Initialize(this);
        if (Engine::GameObject* go = panel->gameObject()) go->SetActive(false);
    }
    // Runs after the whole loop, so every listed panel has been initialized before the first is
    // shown, and the hiding above cannot undo a show.
    for (UIPanel* panel : ShownAtStart()) panel->ShowPanel();
}

void UIManager::ChangeFont() {
    for (UIPanel* panel : FontPanels()) panel->ChangeTextFont(NewFont);
}

std::vector<UIPanel*> UIManager::PanelsInOrder() const {
    // The side modes' panels come last and keep their own fonts.
    std::vector<UIPanel*> panels = FontPanels();
    AddIfPresent(panels, triviaQuizContentPanel);
    AddIfPresent(panels, TimeEventPanel);
    return panels;
}

// The order is the order of the ShowPanel calls: movie, in-game, HUD, timed event.
std::vector<UIPanel*> UIManager::ShownAtStart() const {
    std::vector<UIPanel*> panels;
    AddIfPresent(panels, moviePanel);
    AddIfPresent(panels, _inGamePanel);
    AddIfPresent(panels, hudPanel);
    AddIfPresent(panels, TimeEventPanel);
    return panels;
}

std::vector<UIPanel*> UIManager::FontPanels() const {
    // The game's panels in their order; the font change reaches each.
    std::vector<UIPanel*> panels;
    AddIfPresent(panels, moviePanel);
    AddIfPresent(panels, mainMenuPanel);
    AddIfPresent(panels, hudPanel);
    AddIfPresent(panels, diamondPanel);
    AddIfPresent(panels, finishPanel);
    AddIfPresent(panels, settingsPanel);
    AddIfPresent(panels, _inGamePanel);
    AddIfPresent(panels, SpecialLevelPanel);
    AddIfPresent(panels, CrossPromoPanel);
    AddIfPresent(panels, LanguagePanel);
    AddIfPresent(panels, AdsNotReadyPanel);
    return panels;
}

}  // namespace PelliquinStudio::Scripts
