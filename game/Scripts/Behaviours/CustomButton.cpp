/*
 * Runs a push button's press, release and click behind one switch, isEnabled. Initialize records
 * the rest scale that a press shrinks from and a release goes back to, so it belongs before the
 * first press. A pointer click raises three events in turn, while Click raises just the last of
 * them.
 */
#include "game/Scripts/Behaviours/CustomButton.h"

#include <utility>

#include "game/Scripts/Managers/UIManager.h"
#include "game/Tools/TransformTools.h"

namespace PelliquinStudio::Scripts {

Scripts::UIManager* CustomButton::GetUIManager() const { return _uiManager.Get(); }

void CustomButton::Initialize(Scripts::UIManager* uiManager, std::function<void()> onClick, bool active) {
    if (Engine::GameObject* go = gameObject()) go->SetActive(active);
    _uiManager = Engine::Ref<Scripts::UIManager>(uiManager);
    // Clearing first keeps a repeated Initialize from stacking handlers; the events that carry
    // pointer data keep theirs.
    mOnClick.Clear();
    if (onClick) mOnClick.Add(std::move(onClick));
    mStartScale = transform()->localScale();
    // A press takes 0.1 off each axis, so a rest x of 0.05 would turn into -0.05; such a scale,
    // and a mirrored one with negative x, is replaced by one.
    if (mStartScale.x < 0.1f) mStartScale = Engine::Vector3::one();
    SetEnabled(true);
}

void CustomButton::SetEnabled(bool enabled) { isEnabled = enabled; }

void CustomButton::OnPointerDown(Engine::PointerEventData& eventData) {
    if (!isEnabled) return;
    if (!DontPlayAnimation && _uiManager)
        transform()->SetLocalScale(mStartScale - Engine::Vector3{kPressShrink, kPressShrink, kPressShrink});
    Engine::Button::OnPointerDown(eventData);
    mOnPointerDown.Raise(eventData);
    // A relative move: the release adds the same 10 units back, so the two must stay paired.
    Tools::TransformTools::Y(transform(), -kPressDrop);
}

void CustomButton::OnPointerUp(Engine::PointerEventData& eventData) {
    if (!isEnabled) return;
    Engine::Button::OnPointerUp(eventData);
    if (!DontPlayAnimation && _uiManager) transform()->SetLocalScale(mStartScale);
    mOnPointerUp.Raise(eventData);
    Tools::TransformTools::Y(transform(), kPressDrop);
}

void CustomButton::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!isEnabled) return;
    // The engine button's click, through this button's own switch rather than its interactable flag.
    onClick.Invoke();
    // Handlers that take the pointer data run before the plain ones.
    mOnClickWithData.Raise(eventData);
    mOnClick.Raise();
}

void CustomButton::Click() {
    if (!isEnabled) return;
    mOnClick.Raise();
}

}  // namespace PelliquinStudio::Scripts
