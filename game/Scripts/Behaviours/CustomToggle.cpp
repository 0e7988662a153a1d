/*
 * Passes toggle clicks on to the game through two separate select signals, one plain and one with
 * the pointer data. Each Initialize overload replaces the handlers of its own signal and leaves
 * the other signal as it was.
 */
#include "game/Scripts/Behaviours/CustomToggle.h"

#include <utility>

#include "game/Scripts/Managers/UIManager.h"

namespace PelliquinStudio::Scripts {

Scripts::UIManager* CustomToggle::GetUIManager() const { return _uiManager.Get(); }

void CustomToggle::Keep(Scripts::UIManager* uiManager, bool active) {
    if (Engine::GameObject* go = gameObject()) go->SetActive(active);
    _uiManager = Engine::Ref<Scripts::UIManager>(uiManager);
}

// An empty handler leaves mOnSelect with no listener. A bare nullptr fits both overloads and does
// not compile, so the caller has to give the function type.
void CustomToggle::Initialize(Scripts::UIManager* uiManager, std::function<void()> onSelect, bool active) {
    Keep(uiManager, active);
    mOnSelect.Clear();
    if (onSelect) mOnSelect.Add(std::move(onSelect));
}

void CustomToggle::Initialize(Scripts::UIManager* uimanager,
                              std::function<void(Engine::PointerEventData&)> onSelectWithData, bool active) {
    Keep(uimanager, active);
    mOnSelectWithData.Clear();
    if (onSelectWithData) mOnSelectWithData.Add(std::move(onSelectWithData));
}

void CustomToggle::SetInteraction(bool interaction) { interactable = interaction; }

void CustomToggle::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!interactable) return;
    // The engine toggle goes first, so the select handlers see the state after the flip.
    Engine::Toggle::OnPointerClick(eventData);
    mOnSelectWithData.Raise(eventData);
    mOnSelect.Raise();
}

void CustomToggle::Click() {
    if (!interactable) return;
    mOnSelect.Raise();
}

}  // namespace PelliquinStudio::Scripts
